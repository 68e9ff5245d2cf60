// Renaming a label: every definition and reference in the files of every compile it stands in,
// each edit worked out by hand, and the names a label cannot take refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "lsp/test_editor_for_test.h"
#include "testkit/checks.h"

namespace irtl::lsp {
namespace {

using test::range;

constexpr const char* kMain = "file:///w/main.irt";
constexpr const char* kPart = "file:///w/part.irt";
constexpr const char* kOther = "file:///w/other.irt";

// main.irt: [/first] 0-8, [include part.irt] 8-26, [goto help] 26-37 (help 32-36), CR LF,
// [first] (first 1-6). part.irt: [/help] (help 2-6), Help, [first] (first 12-17). other.irt
// includes part.irt and references help at 19-23.
const std::string kMainText = "[/first][include part.irt][goto help]\r\n[first]";

class Renames : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.platform.addDirectory("/w");
    editor_.platform.addFile("/w/main.irt", kMainText);
    editor_.platform.addFile("/w/part.irt", "[/help]Help[first]");
    editor_.platform.addFile("/w/other.irt", "[include part.irt][help][/other]");
  }

  Reply renameAt(const char* uri, unsigned line, unsigned character, Json newName) {
    Json params = test::at(uri, line, character);
    params["newName"] = std::move(newName);
    return rename(editor_.server, params);
  }

  static Json edit(unsigned line, unsigned from, unsigned to, const std::string& text) {
    return {{"range", range(line, from, to)}, {"newText", text}};
  }

  test::TestEditor editor_{"/w"};  // started where the sources are
};

TEST_F(Renames, ChangeEveryWordOfTheLabelInTheFilesOfTheCompile) {
  editor_.open(kMain, kMainText);
  // help is defined in the included file.
  Json expected = {{kMain, {edit(0, 32, 36, "Hilfe")}}, {kPart, {edit(0, 2, 6, "Hilfe")}}};
  Reply reply = renameAt(kMain, 0, 33, "Hilfe");
  ASSERT_EQ(reply.error, 0) << reply.message;
  EXPECT_EQ(reply.result["changes"], expected);
  // first is defined in the document and referenced in both files.
  expected = {{kMain, {edit(0, 2, 7, "start"), edit(1, 1, 6, "start")}},
              {kPart, {edit(0, 12, 17, "start")}}};
  EXPECT_EQ(renameAt(kMain, 1, 6, "start").result["changes"], expected);
  // The same label in another case of A to Z is the same label, written anew.
  expected = {{kMain, {edit(0, 32, 36, "HELP")}}, {kPart, {edit(0, 2, 6, "HELP")}}};
  EXPECT_EQ(renameAt(kMain, 0, 32, "HELP").result["changes"], expected);
  // A PC letter: 0x82 in the source, the editor's character in the edit.
  expected = {{kMain, {edit(0, 32, 36, "Hilfé")}}, {kPart, {edit(0, 2, 6, "Hilfé")}}};
  EXPECT_EQ(renameAt(kMain, 0, 34, "Hilfé").result["changes"], expected);
}

// A source that was open once, and any other whose compile reads a file the rename changes, is
// renamed with it: other.irt includes part.irt, whose help changes.
TEST_F(Renames, ChangeTheSourcesThatIncludeTheChangedFiles) {
  editor_.open(kOther, "[include part.irt][help][/other]");
  editor_.close(kOther);
  editor_.open(kMain, kMainText);
  Json expected = {{kMain, {edit(0, 32, 36, "aid")}},
                   {kOther, {edit(0, 19, 23, "aid")}},
                   {kPart, {edit(0, 2, 6, "aid")}}};
  EXPECT_EQ(renameAt(kMain, 0, 33, "aid").result["changes"], expected);
  // From the included file, open with a blank more than the disk has: its words stand where
  // the editor has them; main.irt, closed, is changed as the disk has it.
  editor_.close(kMain);
  editor_.open(kPart, " [/help]Help[first]");
  expected = {{kMain, {edit(0, 32, 36, "aid")}},
              {kOther, {edit(0, 19, 23, "aid")}},
              {kPart, {edit(0, 3, 7, "aid")}}};
  EXPECT_EQ(renameAt(kPart, 0, 3, "aid").result["changes"], expected);
}

// The files a rename changes are those irtc reads, run in the server's base, not those beside
// the source: main.irt and other.irt stand in /w/src, and each folder has a part.irt.
TEST(RenamesFromTheBase, ChangeTheFilesTheCompileReads) {
  const char* main = "file:///w/src/main.irt";
  const char* other = "file:///w/src/other.irt";
  test::TestEditor editor("/w");
  editor.platform.addDirectory("/w");
  editor.platform.addDirectory("/w/src");
  editor.platform.addFile("/w/part.irt", "[/help]Help");
  editor.platform.addFile("/w/src/part.irt", "[/help]Beside");
  editor.platform.addFile("/w/src/other.irt", "[include part.irt][help]");
  editor.open(other, "[include part.irt][help]");
  editor.close(other);
  // [include part.irt] 0-18, [goto help] 18-29 (help 24-28); other.irt's help at 19-23.
  editor.open(main, "[include part.irt][goto help]");
  Json params = test::at(main, 0, 25);
  params["newName"] = "aid";
  auto edit = [](unsigned from, unsigned to) {
    return Json{{"range", range(0, from, to)}, {"newText", "aid"}};
  };
  Json expected = {
      {"file:///w/part.irt", {edit(2, 6)}}, {main, {edit(24, 28)}}, {other, {edit(19, 23)}}};
  EXPECT_EQ(rename(editor.server, params).result["changes"], expected);
  // Based in the sources' folder, the compiles read the part.irt beside them.
  editor.setBase("/w/src");
  expected = {
      {main, {edit(24, 28)}}, {other, {edit(19, 23)}}, {"file:///w/src/part.irt", {edit(2, 6)}}};
  EXPECT_EQ(rename(editor.server, params).result["changes"], expected);
}

struct RefusalCase {
  const char* name;
  std::string newName;
  std::string reason;
};

class RenameRefusals : public Renames, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RenameRefusals, SayWhy) {
  editor_.open(kMain, kMainText);
  Reply reply = renameAt(kMain, 0, 33, GetParam().newName);
  EXPECT_EQ(reply.error, kRequestFailed);
  EXPECT_EQ(reply.message, GetParam().reason);
  EXPECT_TRUE(reply.result.is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Names, RenameRefusals,
    ::testing::Values(
        RefusalCase{"empty", "", "a label's name cannot be empty"},
        RefusalCase{"blank", "a b",
                    "'a b' holds a blank, a TAB or a line end, which would end the word"},
        RefusalCase{"tab", "a\tb",
                    "'a\tb' holds a blank, a TAB or a line end, which would end the word"},
        RefusalCase{"line_end", "a\r\nb",
                    "'a\r\nb' holds a blank, a TAB or a line end, which would end the word"},
        RefusalCase{"bracket", "x]", "'x]' holds a ']', which would end the token"},
        RefusalCase{"slash_first", "/x",
                    "'/x' holds a '/', which makes a word a definition wherever it stands"},
        RefusalCase{"slash_inside", "a/b",
                    "'a/b' holds a '/', which makes a word a definition wherever it stands"},
        RefusalCase{"opening_bracket_first", "[x",
                    "'[x' starts with '[', which would make its token a \"[[\""},
        RefusalCase{"number", "0042", "'0042' is a number, not a label"},
        RefusalCase{"keyword", "CLS", "'CLS' is a keyword, not a label"},
        RefusalCase{"on", "On", "'On' is a keyword, not a label"},
        RefusalCase{"no_pc_character", "x€",
                    "'x€' holds a character that the PC character set lacks"},
        RefusalCase{"already_a_label", "First", "'First' is already a label"},
        // [goto help] holds 9 bytes: 250 for help make 255, 251 make one too many.
        RefusalCase{"token_too_long", std::string(251, 'x'),
                    "the token at main.irt:1:27 would be longer than 255 bytes"}),
    testkit::NameOfCase());

TEST_F(Renames, TakeTheLongestTokenThatFits) {
  editor_.open(kMain, kMainText);
  Reply reply = renameAt(kMain, 0, 33, std::string(250, 'x'));
  EXPECT_EQ(reply.error, 0) << reply.message;
}

TEST_F(Renames, AreRefusedWhereTheLabelCannotBeChanged) {
  editor_.open(kMain, kMainText);
  Reply keyword = renameAt(kMain, 0, 10, "x");
  EXPECT_EQ(keyword.error, kRequestFailed);
  EXPECT_EQ(keyword.message, "only a label can be renamed, and there is none here");
  EXPECT_EQ(rename(editor_.server, test::at(kMain, 0, 33)).error, kInvalidParams);

  // The included file can no longer be read.
  editor_.platform.failOpen("/w/part.irt", kFileNotFound);
  Reply unread = renameAt(kMain, 0, 33, "x");
  EXPECT_EQ(unread.message, "the label stands in part.irt, which cannot be read");

  // A server that does not know the folder it was started in reads an include by its relative
  // name: the file has no path.
  test::TestEditor unplaced;
  unplaced.platform.addFile("part.irt", "[/help]");
  unplaced.open("untitled:a", "[include part.irt][help]");
  Json params = test::at("untitled:a", 0, 20);
  params["newName"] = "x";
  Reply nowhere = rename(unplaced.server, params);
  EXPECT_EQ(nowhere.message, "the label stands in part.irt, which has no path on the disk");

  // A word with a '/' in it is a definition wherever it stands: the label has no other name.
  editor_.open("untitled:c", "[a/b][x a/b]");
  Reply slash = renameAt("untitled:c", 0, 2, "ab");
  EXPECT_EQ(slash.message,
            "'a/b' holds a '/', which makes each of its words a definition: without it they "
            "would be references");
  EXPECT_EQ(prepareRename(editor_.server, test::at("untitled:c", 0, 2)).message, slash.message);

  // An over-long token is cut at its 256th byte: what follows is text.
  editor_.open("untitled:b", "[help " + std::string(300, 'x') + "]");
  Reply overLong = renameAt("untitled:b", 0, 2, "x");
  EXPECT_EQ(overLong.message,
            "the label stands in a token longer than 255 bytes, at untitled:b:1:1");
}

TEST_F(Renames, ArePreparedOverALabelWordOnly) {
  editor_.open(kMain, "[/Help][goto help]");
  Reply reply = prepareRename(editor_.server, test::at(kMain, 0, 3));
  ASSERT_EQ(reply.error, 0) << reply.message;
  Json expected = {{"range", range(0, 2, 6)}, {"placeholder", "Help"}};
  EXPECT_EQ(reply.result, expected);
  EXPECT_TRUE(prepareRename(editor_.server, test::at(kMain, 0, 9)).result.is_null());
  EXPECT_TRUE(prepareRename(editor_.server, test::at(kMain, 0, 0)).result.is_null());
}

}  // namespace
}  // namespace irtl::lsp
