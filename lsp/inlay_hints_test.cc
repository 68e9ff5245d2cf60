// Inlay hints: the five bytes each label reference writes, and the size of each file an include
// or copy reads, worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "lsp/test_editor_for_test.h"

namespace irtl::lsp {
namespace {

using test::range;

// [/first] 0-8, ab, [first] 10-17 (first ends at 16), [include part.irt] 17-35, [copy part.irt]
// 35-50, [goto help] 50-61 (help ends at 60), [gone] 61-67 (gone ends at 66), [link part.irt].
// first marks 0; "ab" and the five bytes of [first] come before part.irt, whose [/help] marks 7.
const std::string kText =
    "[/first]ab[first][include part.irt][copy part.irt][goto help][gone][link part.irt]";

Json valueHint(unsigned character, const char* value) {
  return {{"position", test::position(0, character)},
          {"label", value},
          {"tooltip", "the five bytes the reference writes"},
          {"paddingLeft", true}};
}

Json sizeHint(unsigned character, const char* size) {
  return {{"position", test::position(0, character)},
          {"label", size},
          {"tooltip", "the size of the file"},
          {"paddingLeft", true}};
}

class InlayHints : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.platform.addDirectory("/w");
    editor_.platform.addFile("/w/part.irt", "[/help]Help[first]");
    editor_.open("file:///w/main.irt", kText);
  }
  Json hintsIn(Json stretch) {
    Json params = {{"textDocument", {{"uri", "file:///w/main.irt"}}},
                   {"range", std::move(stretch)}};
    Reply reply = inlayHints(editor_.server, params);
    EXPECT_EQ(reply.error, 0) << reply.message;
    return reply.result;
  }
  test::TestEditor editor_{"/w"};  // started where the sources are
};

TEST_F(InlayHints, TellTheValueOfEachReferenceAndTheSizeOfEachFile) {
  Json expected = {valueHint(16, "00000"), sizeHint(35, "18 bytes"), sizeHint(50, "18 bytes"),
                   valueHint(60, "00007"), valueHint(66, "?????")};
  EXPECT_EQ(hintsIn(range(0, 0, 1, 0)), expected);
  // Only those in the range.
  expected = {sizeHint(35, "18 bytes"), sizeHint(50, "18 bytes")};
  EXPECT_EQ(hintsIn(range(0, 17, 50)), expected);
}

TEST_F(InlayHints, WriteNoValueOfALabelBeyondReach) {
  // A label defined after 100,005 bytes (text with no runs to compress): its references write
  // ?????, as irtc writes them.
  std::string text = "[far]";
  for (int i = 0; i < 50000; ++i) text += "ab";
  editor_.open("untitled:a", text + "[/far]");
  Json params = {{"textDocument", {{"uri", "untitled:a"}}}, {"range", range(0, 0, 0, 5)}};
  EXPECT_EQ(inlayHints(editor_.server, params).result, Json::array({valueHint(4, "?????")}));
  editor_.platform.failOpen("/w/part.irt", kFileNotFound);
  // A file that cannot be opened has no size.
  EXPECT_EQ(hintsIn(range(0, 17, 50)), Json::array());
}

}  // namespace
}  // namespace irtl::lsp
