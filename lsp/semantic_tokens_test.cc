// Semantic tokens: what the compiler took each word and token for, in the protocol's numbers,
// worked out by hand (each token: its line and start after the one before, its length, its type
// in the legend and its modifiers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/test_editor_for_test.h"

namespace irtl::lsp {
namespace {

using test::range;

// Line 0 has a token of each kind; line 1 a token the compiler copies as text, with a label in
// it; lines 2 and 3 a comment across a line end, then an include whose last word names the file.
const std::string kText =
    "[cls 7][white on blue][/a b][include part.irt][comment hi][7 cls]\r\n"
    "[x cls][goto x]\r\n"
    "[comment a\r\n"
    "b][include a b]";

enum : int { kKeyword, kColour, kNumber, kLabel, kDirective, kFile, kComment, kUnrecognised };

TEST(SemanticTokens, TellWhatTheCompilerTookEachWordFor) {
  EXPECT_EQ(semanticTokensLegend(), Json({{"tokenTypes",
                                           {"keyword", "enumMember", "number", "variable", "macro",
                                            "string", "comment", "unrecognised"}},
                                          {"tokenModifiers", {"definition"}}}));
  test::TestEditor editor;
  editor.open("untitled:a", kText);
  Reply reply = semanticTokens(editor.server, {{"textDocument", {{"uri", "untitled:a"}}}});
  ASSERT_EQ(reply.error, 0) << reply.message;
  std::vector<int> expected = {
      0, 1,  3,  kKeyword,      0,  // cls
      0, 4,  1,  kNumber,       0,  // 7
      0, 3,  5,  kColour,       0,  // white
      0, 6,  2,  kKeyword,      0,  // on
      0, 3,  4,  kColour,       0,  // blue
      0, 7,  1,  kLabel,        1,  // a, defined
      0, 2,  1,  kLabel,        1,  // b, defined
      0, 3,  7,  kDirective,    0,  // include
      0, 8,  8,  kFile,         0,  // part.irt
      0, 9,  12, kComment,      0,  // [comment hi]
      0, 12, 7,  kUnrecognised, 0,  // [7 cls]
      1, 0,  1,  kUnrecognised, 0,  // [
      0, 1,  1,  kLabel,        0,  // x
      0, 1,  5,  kUnrecognised, 0,  //  cls]
      0, 6,  4,  kKeyword,      0,  // goto
      0, 5,  1,  kLabel,        0,  // x
      1, 0,  10, kComment,      0,  // [comment a
      1, 0,  2,  kComment,      0,  // b]
      0, 3,  7,  kDirective,    0,  // include; a is replaced by b
      0, 10, 1,  kFile,         0,  // b
  };
  EXPECT_EQ(reply.result, Json({{"data", expected}}));
}

TEST(SemanticTokens, InARangeAreThoseOfTheTokensThatMeetIt) {
  test::TestEditor editor;
  editor.open("untitled:a", kText);
  auto inRange = [&](Json stretch) {
    Json params = {{"textDocument", {{"uri", "untitled:a"}}}, {"range", std::move(stretch)}};
    Reply reply = semanticTokensInRange(editor.server, params);
    EXPECT_EQ(reply.error, 0) << reply.message;
    return reply.result["data"];
  };
  std::vector<int> line1 = {1, 0, 1, kUnrecognised, 0, 0, 1, 1, kLabel,   0,
                            0, 1, 5, kUnrecognised, 0, 0, 6, 4, kKeyword, 0,
                            0, 5, 1, kLabel,        0};
  EXPECT_EQ(inRange(range(1, 0, 2, 0)), Json(line1));
  // The comment that ends in the range is given whole.
  std::vector<int> comment = {2, 0, 10, kComment, 0, 1, 0, 2, kComment, 0};
  EXPECT_EQ(inRange(range(3, 0, 3, 1)), Json(comment));
  // An empty range inside a token: that token.
  std::vector<int> cls = {0, 1, 3, kKeyword, 0, 0, 4, 1, kNumber, 0};
  EXPECT_EQ(inRange(range(0, 2, 0, 2)), Json(cls));
  EXPECT_EQ(inRange(range(3, 15, 3, 15)), Json::array());
  EXPECT_EQ(semanticTokensInRange(editor.server, {{"textDocument", {{"uri", "untitled:a"}}}}).error,
            kInvalidParams);
}

}  // namespace
}  // namespace irtl::lsp
