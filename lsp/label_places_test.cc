// The places of a label as the server keeps them: each once however often its file is
// compiled, and the document's symbols naming each label once, where its value is given.
#include <gtest/gtest.h>

#include <string>

#include "lsp/features.h"
#include "lsp/server.h"
#include "platform/memory_platform.h"

namespace irtl::lsp {
namespace {

constexpr const char* kMain = "file:///w/main.irt";
constexpr const char* kPart = "file:///w/part.irt";

// part.irt is included twice: its places are met twice each.
class LabelPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.addDirectory("/w");
    platform_.addFile("/w/part.irt", "[/p][p][q]\r\n[p]");
    server_.platform = &platform_;
    server_.baseDirectory = "/w";  // where includes are read from
    handleMessage(server_, R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    Json open = {{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument",
                    {{"uri", kMain},
                     {"languageId", "irtl"},
                     {"version", 1},
                     {"text", "[include part.irt][include part.irt]\r\n[/a a][/a][/p][a]"}}}}}};
    handleMessage(server_, open.dump());
  }

  Json at(unsigned line, unsigned character) const {
    return {{"textDocument", {{"uri", kMain}}},
            {"position", {{"line", line}, {"character", character}}},
            {"context", {{"includeDeclaration", true}}}};
  }

  static Json location(const char* uri, unsigned line, unsigned from, unsigned to) {
    return {{"uri", uri},
            {"range",
             {{"start", {{"line", line}, {"character", from}}},
              {"end", {{"line", line}, {"character", to}}}}}};
  }

  MemoryPlatform platform_;
  Server server_;
};

TEST_F(LabelPlaces, APlaceCompiledTwiceIsOnePlace) {
  // Over the [/p] of the document: p is defined in part.irt (once, though read twice) and
  // again in the document, and referenced at two places of part.irt.
  Reply found = references(server_, at(1, 13));
  ASSERT_EQ(found.error, 0);
  EXPECT_EQ(found.result, Json::array({location(kPart, 0, 2, 3), location(kMain, 1, 12, 13),
                                       location(kPart, 0, 5, 6), location(kPart, 1, 1, 2)}));
  Reply hovered = hover(server_, at(1, 13));
  ASSERT_EQ(hovered.error, 0);
  EXPECT_EQ(hovered.result["contents"]["value"],
            "label p\nvalue 00000, defined at part.irt:1:1\nreferenced at 2 places");
  // a twice in one token: one place of the token, with both its words.
  Reply twice = references(server_, at(1, 2));
  ASSERT_EQ(twice.error, 0);
  EXPECT_EQ(twice.result, Json::array({location(kMain, 1, 2, 3), location(kMain, 1, 4, 5),
                                       location(kMain, 1, 8, 9), location(kMain, 1, 15, 16)}));
}

TEST_F(LabelPlaces, EachLabelIsOneSymbolWhereItsValueIsGiven) {
  // a at the first word of its first token (36 bytes come before it: part.irt's 17 twice and
  // a line end); not its second word, nor its definition again; nor p, first defined in
  // part.irt.
  Reply listed = documentSymbols(server_, {{"textDocument", {{"uri", kMain}}}});
  ASSERT_EQ(listed.error, 0);
  ASSERT_TRUE(listed.madeResult);
  JsonText made;
  listed.madeResult(made);
  Json symbol = {
      {"name", "a"},
      {"detail", "00036"},
      {"kind", 14},
      {"range",
       {{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 6}}}}},
      {"selectionRange",
       {{"start", {{"line", 1}, {"character", 2}}}, {"end", {{"line", 1}, {"character", 3}}}}}};
  EXPECT_EQ(made.text(), dumped(Json::array({symbol})));
}

}  // namespace
}  // namespace irtl::lsp
