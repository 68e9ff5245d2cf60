// The tokens of a compile as the server keeps them: every place finds the token the compiler
// told of there, with its words, however the index is cut into runs and however far apart the
// places are.
#include "lsp/token_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/irtc.h"
#include "lsp/analysis.h"
#include "lsp/features.h"
#include "platform/memory_platform.h"

namespace irtl::lsp {
namespace {

// A token as the compiler told of it, kept whole.
struct Told {
  uint64_t start, end;
  TokenTaken taken;
  TokenProblem problem;
  bool overLong;
  uint8_t code;
  std::vector<TokenWord> words;
};

// The tokens of the main input's first pass, "[[" aside.
class Tokens final : public CompileObserver {
 public:
  bool needsTokens() const override { return true; }
  void passStarted(int pass, int) override { pass_ = pass; }
  void tokenTaken(const TokenEvent& token) override {
    if (pass_ != 1 || token.depth != 0 || token.taken == TokenTaken::kLiteralBracket) return;
    told.push_back(Told{token.at.offset,
                        token.end,
                        token.taken,
                        token.problem,
                        token.overLong,
                        token.code,
                        {token.words.begin(), token.words.end()}});
  }
  std::vector<Told> told;

 private:
  int pass_ = 0;
};

std::vector<Told> toldOf(const std::string& source) {
  MemoryPlatform platform;
  platform.addFile("main.irt", source);
  Tokens tokens;
  std::string_view tail = "main.irt";
  runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), tokens);
  return tokens.told;
}

Analysis analysisOf(const std::string& source) {
  MemoryPlatform platform;
  return analyse(platform, SourceText{source, "main.irt", "", ""}, false);
}

void expectSame(const IndexedToken& token, const Told& told) {
  EXPECT_EQ(token.start, told.start);
  EXPECT_EQ(token.end, told.end);
  EXPECT_EQ(token.taken, told.taken);
  EXPECT_EQ(token.problem, told.problem);
  EXPECT_EQ(token.overLong, told.overLong);
  ASSERT_EQ(token.words.size(), told.words.size()) << "token at " << told.start;
  if (token.taken != TokenTaken::kEmpty && token.taken != TokenTaken::kLabels &&
      token.taken != TokenTaken::kComment && token.taken != TokenTaken::kUnrecognised) {
    EXPECT_EQ(token.code, told.code);
  }
  for (size_t i = 0; i < told.words.size(); ++i) {
    const IndexedWord& word = token.words[i];
    EXPECT_EQ(word.start, told.words[i].start);
    EXPECT_EQ(word.end, told.words[i].end);
    EXPECT_EQ(word.taken, told.words[i].taken);
    if (word.taken == WordTaken::kNumber) {
      EXPECT_EQ(word.value, told.words[i].value);
    }
    if (word.taken == WordTaken::kKeyword) {
      EXPECT_EQ(word.keyword, told.words[i].keyword);
    }
  }
}

// Tokens enough for several runs, of every way of taking them, some far apart, some long, with
// line feeds inside them and words far from their "[".
std::string manyTokens() {
  std::string source;
  for (int i = 0; i < 150; ++i) {
    switch (i % 10) {
      case 0:
        source += "text [cls]";
        break;
      case 1:
        source += "[red\r\non blue]";
        break;
      case 2:
        source += "[l" + std::to_string(i) + " /d" + std::to_string(i) + "]";
        break;
      case 3:
        source += "[[ [" + std::to_string(i) + "][]";
        break;
      case 4:
        source += "[comment " + std::string(300, 'c') + "]";
        break;
      case 5:
        source += "[" + std::string(i, '\n') + "include\n\nx" + std::string(70, 'y') + "]";
        break;
      case 6:
        source += "[7 cls]" + std::string(5000, ' ');
        break;
      case 7:
        source += "[" + std::string(300, 'a') + "]";
        break;
      case 8:
        source += "[blink     \t  65]\n";
        break;
      default:
        source += "[x y z w v u t s r q p o n m]";
        break;
    }
  }
  return source + "[cut short";
}

TEST(TokenIndex, EveryPlaceFindsTheTokenTheCompilerToldOf) {
  const std::string source = manyTokens();
  const std::vector<Told> told = toldOf(source);
  ASSERT_GT(told.size(), 3 * TokenIndex::kRun);
  Analysis analysis = analysisOf(source);
  ASSERT_FALSE(analysis.tokens.empty());
  const TokenIndex& index = analysis.tokens[0];
  EXPECT_EQ(index.size(), told.size());
  size_t next = 0;  // the first token that does not end before the offset
  for (uint64_t offset = 0; offset <= source.size(); ++offset) {
    while (next < told.size() && told[next].end < offset) ++next;
    const Told* holding = nullptr;
    for (size_t i = next; i < told.size() && told[i].start <= offset; ++i) {
      bool openEnded = told[i].overLong || told[i].problem == TokenProblem::kCutShort;
      if (offset < told[i].end || (openEnded && offset == told[i].end)) holding = &told[i];
    }
    IndexedToken token;
    ASSERT_EQ(index.tokenAt(offset, token), holding != nullptr) << "at " << offset;
    if (holding != nullptr) expectSame(token, *holding);
    bool starts = holding != nullptr && holding->start == offset;
    EXPECT_EQ(index.tokenStartingAt(offset, token), starts) << "at " << offset;
  }
  TokenIndex::Reader reader(index);
  IndexedToken token;
  for (const Told& each : told) {
    ASSERT_TRUE(reader.next(token));
    expectSame(token, each);
  }
  EXPECT_FALSE(reader.next(token));
  // A reader from a place starts with the run of the last token that starts at or before it
  // (the first token, before any), and reads on to the end.
  for (uint64_t offset :
       {uint64_t{0}, told[40].start, told[40].start + 1, told[100].end, uint64_t{source.size()}}) {
    size_t last = 0;
    while (last + 1 < told.size() && told[last + 1].start <= offset) ++last;
    TokenIndex::Reader from(index, offset);
    for (size_t i = last / TokenIndex::kRun * TokenIndex::kRun; i < told.size(); ++i) {
      ASSERT_TRUE(from.next(token)) << "from " << offset;
      expectSame(token, told[i]);
    }
    EXPECT_FALSE(from.next(token));
  }
}

// An included file's tokens are kept once, from its first reading, in the file's own index.
TEST(TokenIndex, KeepsAnIncludedFilesTokensOnce) {
  MemoryPlatform platform;
  platform.addFile("sub", "[/a b]\n[c]");
  Analysis analysis =
      analyse(platform, SourceText{"[include sub]x[include sub][cls]", "main.irt", "", ""}, false);
  ASSERT_EQ(analysis.files, (std::vector<std::string>{"main.irt", "sub"}));
  ASSERT_EQ(analysis.tokens.size(), 2u);
  EXPECT_EQ(analysis.tokens[0].size(), 3u);
  ASSERT_EQ(analysis.tokens[1].size(), 2u);
  IndexedToken token;
  ASSERT_TRUE(analysis.tokens[1].tokenStartingAt(7, token));
  ASSERT_EQ(token.words.size(), 1u);
  EXPECT_EQ(labelOf(analysis, token.words[0]), "c");
  ASSERT_TRUE(analysis.tokens[1].tokenAt(3, token));
  ASSERT_EQ(token.words.size(), 2u);
  EXPECT_EQ(token.words[1].taken, WordTaken::kLabelDefinition);
  EXPECT_EQ(labelOf(analysis, token.words[1]), "b");
  EXPECT_EQ(analysis.labels.at("b").definitions.size(), 1u);
}

// Places far beyond 4 GiB, words far from each other and long, labels of large numbers.
TEST(TokenIndex, KeepsFarPlacesAndLongWords) {
  const uint64_t far = uint64_t{5} << 32;
  std::vector<TokenWord> words(3);
  words[0] = TokenWord{far + 1, far + 4,
                       "red",   WordTaken::kKeyword,
                       0,       findKeyword(reinterpret_cast<const uint8_t*>("red"), 3)};
  words[1] = TokenWord{far + 1000, far + 1200, "", WordTaken::kLabelDefinition, 0, nullptr};
  words[2] = TokenWord{far + 1300, far + 1301, "9", WordTaken::kNumber, 9, nullptr};
  const uint32_t labels[] = {4000000000u};
  TokenIndex index;
  TokenEvent event;
  event.taken = TokenTaken::kColour;
  event.code = 9;
  for (uint64_t i = 0; i < 40; ++i) {
    event.at.offset = far + i * 100000;
    event.end = event.at.offset + 90000;
    for (TokenWord& word : words) {
      word.start += 100000 * (i != 0);
      word.end += 100000 * (i != 0);
    }
    event.words = words;
    ASSERT_TRUE(index.follows(event.at.offset));
    index.add(event, labels);
  }
  EXPECT_FALSE(index.follows(far + 39 * 100000));
  index.finish();
  IndexedToken token;
  EXPECT_FALSE(index.tokenAt(far - 1, token));
  ASSERT_TRUE(index.tokenAt(far + 35 * 100000 + 1250, token));
  EXPECT_EQ(token.start, far + 35 * 100000);
  EXPECT_EQ(token.end, far + 35 * 100000 + 90000);
  EXPECT_EQ(token.code, 9);
  ASSERT_EQ(token.words.size(), 3u);
  EXPECT_EQ(token.words[1].start, far + 35 * 100000 + 1000);
  EXPECT_EQ(token.words[1].end, far + 35 * 100000 + 1200);
  EXPECT_EQ(token.words[1].label, 4000000000u);
  EXPECT_EQ(token.words[2].value, 9);
  EXPECT_EQ(token.wordAt(far + 35 * 100000 + 1150), &token.words[1]);
  EXPECT_EQ(token.wordAt(far + 35 * 100000 + 1250), nullptr);
  EXPECT_FALSE(index.tokenAt(far + 35 * 100000 + 95000, token));
}

// The word an include or copy opens: its last name, or the keyword without one; none for a
// number, a link or a token that is not a directive.
TEST(TokenIndex, DirectiveFileIsTheLastNameOrTheKeyword) {
  struct Expect {
    const char* source;
    const char* file;  // nullptr: none
  };
  const Expect cases[] = {
      {"[include a B]", "b"}, {"[copy]", "copy"},      {"[include 12]", nullptr},
      {"[link x]", nullptr},  {"[include x", nullptr}, {"[cls x]", nullptr},
  };
  for (const Expect& c : cases) {
    std::string source = c.source;
    Analysis analysis = analysisOf(source);
    IndexedToken token;
    ASSERT_TRUE(analysis.tokens[0].tokenAt(0, token)) << c.source;
    const IndexedWord* file = directiveFile(token);
    if (c.file == nullptr) {
      EXPECT_EQ(file, nullptr) << c.source;
    } else {
      ASSERT_NE(file, nullptr) << c.source;
      EXPECT_EQ(wordText(source, *file), c.file);
    }
  }
}

}  // namespace
}  // namespace irtl::lsp
