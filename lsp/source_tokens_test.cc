// Tokens and words with their places, read as the compiler reads them.
#include "lsp/source_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/checks.h"

namespace irtl::lsp {
namespace {

char kindLetter(const SourceWord& word) {
  switch (word.kind) {
    case WordKind::kNumber:
      return 'N';
    case WordKind::kKeyword:
      return 'K';
    case WordKind::kLabel:
      return word.definition ? 'D' : 'L';
    case WordKind::kFileName:
      return 'F';
    case WordKind::kComment:
      return 'C';
    default:
      return 'U';
  }
}

// "START-END FLAGS KIND:NAME@START-END ..." for each token, "; " between tokens. Flags: c
// complete, s cut short, o over-long, u unrecognised.
std::string describe(std::string_view source) {
  std::string text;
  TokenReader reader(source);
  SourceToken token;
  while (reader.next(token)) {
    if (!text.empty()) text += "; ";
    text += std::to_string(token.start) + "-" + std::to_string(token.end) + " ";
    if (token.complete) text += "c";
    if (token.cutShort) text += "s";
    if (token.overLong) text += "o";
    if (token.unrecognised) text += "u";
    for (const SourceWord& word : token.words) {
      std::string name = word.name.size() > 8 ? word.name.substr(0, 8) + "..." : word.name;
      text += std::string(" ") + kindLetter(word) + ":" + name + "@" + std::to_string(word.start) +
              "-" + std::to_string(word.end);
    }
  }
  return text;
}

struct Case {
  const char* name;
  std::string source;
  std::string tokens;
};

class TokenReading : public ::testing::TestWithParam<Case> {};

TEST_P(TokenReading, PlacesEveryWord) {
  EXPECT_EQ(describe(GetParam().source), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TokenReading,
    ::testing::Values(
        Case{"keyword", "a[cls]b", "1-6 c K:cls@2-5"}, Case{"literal_brackets", "[[x][[[", "6-7 s"},
        Case{"colour_phrase_over_lines", "[Red ON\r\nBlue]",
             "0-14 c K:red@1-4 K:on@5-7 K:blue@9-13"},
        Case{"line_feed_joins_words", "[red\non]", "0-8 c L:redon@1-7"},
        Case{"definitions_after_the_slash", "[x /y a/b]", "0-10 c L:x@1-2 D:y@4-5 D:a/b@6-9"},
        Case{"comment", "[comment a /b]", "0-14 c K:comment@1-8 C:a@9-10 C:/b@11-13"},
        Case{"directive_names_lower_cased", "[include Menu.TXT]",
             "0-18 c K:include@1-8 F:menu.txt@9-17"},
        Case{"number_after_directive", "[include 12]", "0-12 c K:include@1-8 N:12@9-11"},
        Case{"cut_short", "x[abc", "1-5 su U:abc@2-5"},
        Case{"lone_bracket_at_the_end", "x[\n\n", "1-4 s"},
        Case{"keyword_not_first", "[7 cls][cls 7]",
             "0-7 cu N:7@1-2 K:cls@3-6; 7-14 c K:cls@8-11 N:7@12-13"},
        Case{"over_long_then_plain_text", "[" + std::string(256, 'a') + "]x[cls]",
             "0-257 ou U:aaaaaaaa...@1-257; 259-264 c K:cls@260-263"},
        Case{"over_long_comment_dropped_through_its_bracket",
             "[comment " + std::string(248, 'b') + "[x]y[cls]",
             "0-260 o K:comment@1-8 U:bbbbbbbb...@9-257; 261-266 c K:cls@262-265"}),
    testkit::NameOfCase());

TEST(TokenAt, FindsTheTokenHoldingAnOffset) {
  std::string source = "ab[cls] [x";
  SourceToken token;
  EXPECT_FALSE(tokenAt(source, 1, token));
  ASSERT_TRUE(tokenAt(source, 2, token));
  EXPECT_EQ(token.start, 2u);
  EXPECT_TRUE(tokenAt(source, 6, token));   // its "]"
  EXPECT_FALSE(tokenAt(source, 7, token));  // after it
  ASSERT_TRUE(tokenAt(source, 10, token));  // the end of a token cut short
  EXPECT_EQ(token.start, 8u);
  EXPECT_EQ(wordAt(token, 10)->name, "x");
}

TEST(DirectiveFile, IsTheLastNameOrTheKeyword) {
  struct Expect {
    const char* source;
    const char* file;  // nullptr: none
  };
  const Expect cases[] = {
      {"[include a B]", "b"}, {"[copy]", "copy"},      {"[include 12]", nullptr},
      {"[link x]", nullptr},  {"[include x", nullptr}, {"[cls x]", nullptr},
  };
  for (const Expect& c : cases) {
    SourceToken token;
    ASSERT_TRUE(tokenAt(c.source, 0, token)) << c.source;
    const SourceWord* file = token.directiveFile();
    if (c.file == nullptr) {
      EXPECT_EQ(file, nullptr) << c.source;
    } else {
      ASSERT_NE(file, nullptr) << c.source;
      EXPECT_EQ(file->name, c.file);
    }
  }
}

}  // namespace
}  // namespace irtl::lsp
