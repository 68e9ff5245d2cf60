// Workspace symbols: the labels of every source the server knows where they are first defined,
// each once, whose names hold the query in any case.
#include <gtest/gtest.h>

#include <string>

#include "lsp/test_editor_for_test.h"

namespace irtl::lsp {
namespace {

using test::range;

constexpr const char* kMain = "file:///w/main.irt";
constexpr const char* kPart = "file:///w/part.irt";
constexpr const char* kOther = "file:///w/other.irt";

Json symbol(const char* name, const char* uri, Json at) {
  return {{"name", name}, {"kind", 14}, {"location", {{"uri", uri}, {"range", std::move(at)}}}};
}

class WorkspaceSymbols : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.platform.addDirectory("/w");
    editor_.platform.addFile("/w/part.irt", "[/help]Help");
    // other.irt was open once: its labels are known as the disk has them (0x9A is 'Ü').
    editor_.platform.addFile("/w/other.irt",
                             "[include part.irt][/other][/\x9A"
                             "ber]");
    editor_.open(kOther, "[include part.irt]");
    editor_.close(kOther);
    editor_.open(kMain, "[/first][include part.irt][first][/first]");
  }
  Json symbols(const std::string& query) {
    Reply reply = workspaceSymbols(editor_.server, {{"query", query}});
    EXPECT_EQ(reply.error, 0) << reply.message;
    return reply.result;
  }
  test::TestEditor editor_{"/w"};  // started where the sources are
};

TEST_F(WorkspaceSymbols, AreTheLabelsOfEverySourceTheServerKnows) {
  // help, from part.irt, is met by both compiles and listed once; first is listed where it is
  // first defined.
  Json all = {symbol("first", kMain, range(0, 2, 7)), symbol("help", kPart, range(0, 2, 6)),
              symbol("other", kOther, range(0, 20, 25)), symbol("Über", kOther, range(0, 28, 32))};
  EXPECT_EQ(symbols(""), all);
  EXPECT_EQ(symbols("E"), Json({all[1], all[2], all[3]}));
  EXPECT_EQ(symbols("ü"), Json({all[3]}));
  EXPECT_EQ(symbols("ÜB"), Json({all[3]}));
  EXPECT_EQ(symbols("nothing"), Json::array());
  EXPECT_EQ(workspaceSymbols(editor_.server, {{"query", 7}}).error, kInvalidParams);
}

// An open file's labels stand where the editor has them.
TEST_F(WorkspaceSymbols, OfAnOpenFileAreThoseOfItsText) {
  editor_.open(kPart, "x[/help]Help");
  Json expected = {symbol("first", kMain, range(0, 2, 7)), symbol("help", kPart, range(0, 3, 7)),
                   symbol("other", kOther, range(0, 20, 25)),
                   symbol("Über", kOther, range(0, 28, 32))};
  EXPECT_EQ(symbols(""), expected);
}

// A source once open is compiled from the disk as irtc, run in the server's base, compiles it:
// its include is the base's file, not the one beside it.
TEST(WorkspaceSymbolsFromTheBase, AreThoseOfTheFilesTheCompileReads) {
  const char* other = "file:///w/src/other.irt";
  test::TestEditor editor("/w");
  editor.platform.addDirectory("/w");
  editor.platform.addDirectory("/w/src");
  editor.platform.addFile("/w/part.irt", "[/help]Help");
  editor.platform.addFile("/w/src/part.irt", "[/aid]Beside");
  editor.platform.addFile("/w/src/other.irt", "[include part.irt][/other]");
  editor.open(other, "[include part.irt][/other]");
  editor.close(other);
  Json expected = {symbol("help", "file:///w/part.irt", range(0, 2, 6)),
                   symbol("other", other, range(0, 20, 25))};
  EXPECT_EQ(workspaceSymbols(editor.server, {{"query", ""}}).result, expected);
  editor.setBase("/w/src");
  expected = {symbol("aid", "file:///w/src/part.irt", range(0, 2, 5)),
              symbol("other", other, range(0, 20, 25))};
  EXPECT_EQ(workspaceSymbols(editor.server, {{"query", ""}}).result, expected);
}

}  // namespace
}  // namespace irtl::lsp
