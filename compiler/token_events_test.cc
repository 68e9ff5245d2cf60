// What an observer that needs places is told of each token: where it and its words stand in the
// file, and how the compiler took each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/compile_events.h"
#include "compiler/compile_for_test.h"
#include "testkit/checks.h"

namespace irtl::compiler::test {
namespace {

const char* takenName(TokenTaken taken) {
  switch (taken) {
    case TokenTaken::kLiteralBracket:
      return "literal";
    case TokenTaken::kEmpty:
      return "empty";
    case TokenTaken::kLabels:
      return "labels";
    case TokenTaken::kCommand:
      return "command";
    case TokenTaken::kColour:
      return "colour";
    case TokenTaken::kNumber:
      return "number";
    case TokenTaken::kDirective:
      return "directive";
    case TokenTaken::kComment:
      return "comment";
    default:
      return "unrecognised";
  }
}

const char* problemName(TokenProblem problem) {
  switch (problem) {
    case TokenProblem::kKeywordNotFirst:
      return "(keyword not first)";
    case TokenProblem::kColourMisplaced:
      return "(colour misplaced)";
    case TokenProblem::kOnMisplaced:
      return "(on misplaced)";
    case TokenProblem::kOnWithoutBackground:
      return "(on without background)";
    case TokenProblem::kCutShort:
      return "(cut short)";
    case TokenProblem::kOverLong:
      return "(over-long)";
    default:
      return "";
  }
}

std::string wordLetter(const TokenWord& word) {
  switch (word.taken) {
    case WordTaken::kNumber:
      return "N" + std::to_string(word.value);
    case WordTaken::kKeyword:
      return "K";
    case WordTaken::kLabelReference:
      return "L";
    case WordTaken::kLabelDefinition:
      return "D";
    case WordTaken::kFileName:
      return "F";
    case WordTaken::kComment:
      return "C";
    default:
      return "U";
  }
}

std::string hex(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// "START-END TAKEN(PROBLEM)[+o] [BYTES] [FILE] KIND:TEXT@START-END ..." for each token of the
// first pass, "; " between tokens. +o: over-long; a number word's kind carries its value, and
// a keyword word's text is checked against its entry.
class TokenLog final : public CompileObserver {
 public:
  bool needsTokens() const override { return true; }
  void passStarted(int pass, int) override { pass_ = pass; }
  void tokenTaken(const TokenEvent& token) override {
    if (pass_ != 1) return;
    std::string& text = log_;
    if (!text.empty()) text += "; ";
    text += std::to_string(token.at.offset) + "-" + std::to_string(token.end) + " " +
            takenName(token.taken) + problemName(token.problem);
    if (token.overLong) text += "+o";
    text += hex(token.bytes, token.byteCount);
    if (!token.fileName.empty()) text += " " + std::string(token.fileName);
    for (const TokenWord& word : token.words) {
      std::string shown(word.text.size() > 8 ? std::string(word.text.substr(0, 8)) + "..."
                                             : std::string(word.text));
      text += " " + wordLetter(word) + ":" + shown + "@" + std::to_string(word.start) + "-" +
              std::to_string(word.end);
      if (word.taken == WordTaken::kKeyword) {
        std::string lower(word.text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::string_view(word.keyword->name, word.keyword->length), lower);
      }
    }
    files_.push_back(std::string(token.at.file) + ":" + std::to_string(token.at.line) + ":" +
                     std::to_string(token.at.column) + "/" + std::to_string(token.depth));
  }

  const std::string& log() const { return log_; }
  const std::vector<std::string>& files() const { return files_; }

 private:
  int pass_ = 0;
  std::string log_;
  std::vector<std::string> files_;
};

// Compiles `source` as in.irt (with `others` beside it) and gives the log of its tokens; the
// display file and the messages must be those of a run that nobody listens to.
std::string tokensOf(const std::string& source, size_t readSize = 0,
                     std::vector<std::string>* files = nullptr,
                     std::initializer_list<std::pair<const char*, std::string>> others = {}) {
  TokenLog log;
  Outcome runs[2];
  for (bool observed : {false, true}) {
    MemoryPlatform platform;
    platform.limitReadSize(readSize);
    for (const auto& [name, bytes] : others) platform.addFile(name, bytes);
    platform.addFile(kInputName, source);
    std::string_view tail = "in.irt out.bin";
    const auto* bytes = reinterpret_cast<const uint8_t*>(tail.data());
    int code = observed ? runCompiler(platform, bytes, tail.size(), log)
                        : runCompiler(platform, bytes, tail.size());
    runs[observed] = outcomeOf(platform, code, kOutputName);
  }
  EXPECT_EQ(runs[1].output, runs[0].output);
  EXPECT_EQ(runs[1].messages, runs[0].messages);
  if (files != nullptr) *files = log.files();
  return log.log();
}

struct Case {
  const char* name;
  std::string source;
  std::string tokens;
};

class TokenEvents : public ::testing::TestWithParam<Case> {};

TEST_P(TokenEvents, PlaceEveryTokenAndWordAndSayHowEachWasTaken) {
  EXPECT_EQ(tokensOf(GetParam().source), GetParam().tokens);
  // Buffer ends anywhere: the places are the same.
  EXPECT_EQ(tokensOf(GetParam().source, 3), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TokenEvents,
    ::testing::Values(
        Case{"keyword", "a[cls]b", "1-6 command 0C K:cls@2-5"},
        Case{"literal_brackets_and_a_last_bracket", "[[x][[[",
             "0-2 literal; 4-6 literal; 6-7 unrecognised(cut short)"},
        Case{"colour_phrase_over_lines", "[Red ON\r\nBlue]",
             "0-14 colour 16 01 10 94 K:Red@1-4 K:ON@5-7 K:Blue@9-13"},
        Case{"colour_with_a_bright_background", "[white on darkgray]",
             "0-19 colour 16 01 8F K:white@1-6 K:on@7-9 K:darkgray@10-18"},
        Case{"line_feed_joins_words", "[red\non]", "0-8 labels L:redon@1-7"},
        Case{"definitions_after_the_slash", "[x /y a/b]", "0-10 labels L:x@1-2 D:y@4-5 D:a/b@6-9"},
        Case{"empty_tokens", "[][ \t][/]", "0-2 empty; 2-6 empty; 6-9 empty"},
        Case{"comment", "[comment a /b]", "0-14 comment K:comment@1-8 C:a@9-10 C:/b@11-13"},
        Case{"directive_name_lower_cased", "[include Menu.TXT]",
             "0-18 directive menu.txt K:include@1-8 F:Menu.TXT@9-17"},
        Case{"directive_without_a_name_opens_its_keyword", "[link]",
             "0-6 directive link K:link@1-5"},
        Case{"number_after_a_directive", "[include 12]",
             "0-12 number 0C K:include@1-8 N12:12@9-11"},
        Case{"number_after_a_group_keyword", "[blink 65]",
             "0-10 command 16 41 K:blink@1-6 N65:65@7-9"},
        Case{"numbers_the_last_wins", "[7 1000]", "0-8 number E8 N7:7@1-2 N232:1000@3-7"},
        Case{"label_before_a_command", "[cls xyz]", "0-9 command 0C K:cls@1-4 L:xyz@5-8"},
        Case{"cut_short", "x[abc", "1-5 unrecognised(cut short) U:abc@2-5"},
        Case{"lone_bracket_at_the_end", "x[\n\n", "1-4 unrecognised(cut short)"},
        Case{"keyword_not_first", "[7 cls][xyz cls]",
             "0-7 unrecognised(keyword not first) N7:7@1-2 K:cls@3-6; "
             "7-16 unrecognised(keyword not first) L:xyz@8-11 K:cls@12-15"},
        Case{"on_without_a_background", "x[red on]y",
             "1-9 unrecognised(on without background) K:red@2-5 K:on@6-8"},
        Case{"colour_second", "[yellow gray bell]",
             "0-18 unrecognised(colour misplaced) K:yellow@1-7 K:gray@8-12 K:bell@13-17"},
        Case{"on_first", "[on red]", "0-8 unrecognised(on misplaced) K:on@1-3 K:red@4-7"},
        Case{"over_long_then_plain_text", "[" + std::string(256, 'a') + "]x[cls]",
             "0-257 unrecognised(over-long)+o U:aaaaaaaa...@1-257; 259-264 command 0C "
             "K:cls@260-263"},
        Case{"longest_token", "[" + std::string(255, 'a') + "]",
             "0-257 labels L:aaaaaaaa...@1-256"},
        Case{"over_long_comment_dropped_through_its_bracket",
             "[comment " + std::string(248, 'b') + "[x]y[cls]",
             "0-260 comment+o K:comment@1-8 U:bbbbbbbb...@9-257; 261-266 command 0C K:cls@262-265"},
        Case{"over_long_comment_to_the_end", "[comment " + std::string(250, 'b'),
             "0-259 comment+o K:comment@1-8 U:bbbbbbbb...@9-257"}),
    testkit::NameOfCase());

TEST(TokenEvents, TokensOfAnIncludedFileComeAfterTheInclude) {
  std::vector<std::string> files;
  EXPECT_EQ(tokensOf("a[include sub]\n b[cls]", 0, &files, {{"sub", "[/x]\n[red]"}}),
            "1-14 directive sub K:include@2-9 F:sub@10-13; 0-4 labels D:x@2-3; "
            "5-10 colour 16 01 10 84 K:red@6-9; 17-22 command 0C K:cls@18-21");
  EXPECT_EQ(files,
            (std::vector<std::string>{"in.irt:1:2/0", "sub:1:1/1", "sub:2:1/1", "in.irt:2:3/0"}));
}

// Told in the first pass, and only to an observer that needs places and tokens. The one that
// needs places alone is told of the other events at the same places.
TEST(TokenEvents, ToldInTheFirstPassToAnObserverThatNeedsThem) {
  class Counter final : public CompileObserver {
   public:
    Counter(bool places, bool tokens) : places_(places), needsTokens_(tokens) {}
    bool needsPlaces() const override { return places_; }
    bool needsTokens() const override { return needsTokens_; }
    void tokenTaken(const TokenEvent&) override { ++told; }
    void labelReferenced(const SourcePosition& at, std::string_view) override {
      referencedAt.push_back(at.offset);
    }
    int told = 0;
    std::vector<uint64_t> referencedAt;

   private:
    bool places_;
    bool needsTokens_;
  };
  for (auto [places, tokens] : {std::pair{true, true}, {true, false}, {false, true}}) {
    Counter counter(places, tokens);
    MemoryPlatform platform;
    platform.addFile(kInputName, "[cls]\n[cls][x]");
    std::string_view tail = "in.irt out.bin";
    runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), counter);
    EXPECT_EQ(counter.told, places && tokens ? 3 : 0);
    EXPECT_EQ(counter.referencedAt,
              places ? (std::vector<uint64_t>{11, 11}) : (std::vector<uint64_t>{0, 0}));
  }
}

// An observer told of every token is asked before each token and each buffer of text whether it
// still needs them, with the output position there; once it says no it is told no more tokens,
// and every later event, in both passes, comes with an empty place. The tokens it was told
// carry their output positions. The display file and the messages stay those of a run that
// nobody listens to.
TEST(TokenEvents, AnObserverThatNoLongerNeedsTokensGetsNoMorePlaces) {
  class UpTo final : public CompileObserver {
   public:
    bool needsTokens() const override { return true; }
    bool stillNeedsTokens(uint64_t position) override {
      asked.push_back(position);
      return position < 3;
    }
    void passStarted(int pass, int) override { log += "pass " + std::to_string(pass) + ":"; }
    void tokenTaken(const TokenEvent& token) override {
      log += " T" + std::to_string(token.at.offset) + "@" + std::to_string(token.position);
    }
    void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                      bool) override {
      log += " D" + std::string(name) + placed(at) + "=" + std::to_string(position);
    }
    void labelReferenced(const SourcePosition& at, std::string_view name) override {
      log += " R" + std::string(name) + placed(at);
    }
    void warningWritten(const SourcePosition& at, CompileWarning, std::string_view) override {
      log += " W" + placed(at);
    }
    std::vector<uint64_t> asked;
    std::string log;

   private:
    static std::string placed(const SourcePosition& at) {
      return at.file.empty() && at.offset == 0 && at.line == 1 && at.column == 1
                 ? ""
                 : ":" + std::string(at.file) + ":" + std::to_string(at.offset);
    }
  };
  const std::string source = "[comment a][/x][cls]A[comment mid]\nB[x][7 cls][/y]";
  for (size_t readSize : {0, 1, 4}) {
    SCOPED_TRACE(readSize);
    Outcome runs[2];
    UpTo observer;
    for (bool observed : {false, true}) {
      MemoryPlatform platform;
      platform.limitReadSize(readSize);
      platform.addFile(kInputName, source);
      std::string_view tail = "in.irt out.bin";
      const auto* bytes = reinterpret_cast<const uint8_t*>(tail.data());
      int code = observed ? runCompiler(platform, bytes, tail.size(), observer)
                          : runCompiler(platform, bytes, tail.size());
      runs[observed] = outcomeOf(platform, code, kOutputName);
    }
    EXPECT_EQ(runs[1].output, runs[0].output);
    EXPECT_EQ(runs[1].messages, runs[0].messages);
    EXPECT_EQ(runs[0].output,
              "\x0C"
              "A\nB00000[7 cls]");
    EXPECT_EQ(observer.log,
              "pass 1: T0@0 Dx:in.irt:11=0 T11@0 T15@0 T21@2 Rx W Dy=16"
              "pass 2: Dx=16 Rx W Dy=32");
    // Asked no more once it has said no: at the "[" of [x], or where a buffer ends after the LF.
    ASSERT_FALSE(observer.asked.empty());
    EXPECT_EQ(observer.asked.back(), readSize == 0 ? 4u : 3u);
    observer.asked.pop_back();
    EXPECT_LT(*std::max_element(observer.asked.begin(), observer.asked.end()), 3u);
  }
}

// A token-dense source read a byte at a time and whole: the same tokens in the same places,
// and the same display file as a run that nobody listens to (which gives remembered tokens
// again without scanning them).
TEST(TokenEvents, PlacesHoldAtEveryBufferEnd) {
  std::string source;
  for (int i = 0; i < 400; ++i) {
    source += "ab[cls]\r\n[red on\r\nblue][" + std::to_string(i) + "][comment x]";
    source += i % 7 == 0 ? "[/l" + std::to_string(i) + "][[" : "[x y]";
  }
  std::string whole = tokensOf(source);
  EXPECT_EQ(tokensOf(source, 1), whole);
  EXPECT_EQ(tokensOf(source, 5), whole);
  EXPECT_NE(whole.find(
                "; 4342-4356 colour 16 01 10 94 K:red@4343-4346 K:on@4347-4349 K:blue@4351-4355; "),
            std::string::npos);
}

}  // namespace
}  // namespace irtl::compiler::test
