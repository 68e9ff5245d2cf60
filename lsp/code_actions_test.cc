// Quick fixes: each finding that has a fix offers it where the editor asks, as an edit of the
// document worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/file_uri.h"
#include "lsp/test_editor_for_test.h"
#include "testkit/checks.h"

namespace irtl::lsp {
namespace {

using test::range;

struct Fix {
  std::string title;
  unsigned from;  // the edit, on line 0
  unsigned to;
  std::string text;
};

struct FixCase {
  const char* name;
  std::string text;  // the document: one line
  unsigned from;     // the stretch asked about
  unsigned to;
  std::vector<Fix> fixes;
};

class QuickFixes : public ::testing::TestWithParam<FixCase> {};

TEST_P(QuickFixes, MendWhatTheFindingSays) {
  const FixCase& c = GetParam();
  test::TestEditor editor;
  editor.open("untitled:a", c.text);
  Json params = {{"textDocument", {{"uri", "untitled:a"}}},
                 {"range", range(0, c.from, c.to)},
                 {"context", {{"diagnostics", Json::array()}}}};
  Reply reply = codeActions(editor.server, params);
  ASSERT_EQ(reply.error, 0) << reply.message;
  ASSERT_EQ(reply.result.size(), c.fixes.size()) << reply.result.dump();
  for (size_t i = 0; i < c.fixes.size(); ++i) {
    const Json& action = reply.result[i];
    const Fix& fix = c.fixes[i];
    EXPECT_EQ(action["title"], fix.title);
    EXPECT_EQ(action["kind"], "quickfix");
    Json edits = Json::array({{{"range", range(0, fix.from, fix.to)}, {"newText", fix.text}}});
    EXPECT_EQ(action["edit"]["changes"]["untitled:a"], edits) << action.dump();
    EXPECT_EQ(action["isPreferred"], c.fixes.size() == 1 || c.fixes[0].from != c.fixes[1].from);
  }
}

const Fix kYellow{"Change 'yelow' to 'yellow'", 6, 11, "yellow"};

INSTANTIATE_TEST_SUITE_P(
    Findings, QuickFixes,
    ::testing::Values(
        // The note is on the word; the warning that the label is never defined has no fix.
        FixCase{"near_keyword", "[cls][yelow]", 8, 8, {kYellow}},
        FixCase{"near_keyword_defined", "[/Blu]", 3, 3, {{"Change 'blu' to 'blue'", 2, 5, "blue"}}},
        FixCase{"cursor_just_after_the_word", "[cls][yelow]", 11, 11, {kYellow}},
        FixCase{"cursor_on_another_token", "[cls][yelow]", 2, 2, {}},
        FixCase{"cursor_on_the_bracket_before_the_word", "[cls][yelow]", 5, 5, {}},
        // "on" first: the colour after it is the background.
        FixCase{"on_first",
                "x[on blue white]",
                3,
                3,
                {{"Write the colour phrase as 'white on blue'", 2, 15, "white on blue"}}},
        // "on" last: the second colour is the background; the words are written as keywords.
        FixCase{"on_last",
                "[White Blue ON]",
                0,
                0,
                {{"Write the colour phrase as 'white on blue'", 1, 14, "white on blue"}}},
        FixCase{"on_without_background", "[red on]", 2, 2, {}},
        FixCase{"two_colours", "[red blue]", 2, 2, {}},
        FixCase{"too_many_colours", "[red on blue green]", 2, 2, {}},
        FixCase{"cut_short", "[blue white on", 2, 2, {}},
        // 0x9A is 'Ü', 0x81 'ü': the compiler folds A to Z only, so they are two labels.
        FixCase{"label_defined_in_another_case",
                "[/Über]x[über]",
                10,
                10,
                {{"Change 'über' to 'Über', the label that is defined", 9, 13, "Über"}}},
        FixCase{"label_defined_in_another_case_of_two_letters",
                "[/ÄRGER]x[ärger]",
                12,
                12,
                {{"Change 'ärger' to 'Ärger', the label that is defined", 10, 15, "Ärger"}}},
        FixCase{"greek_capital_and_small",
                "[/Σx][σx]",
                7,
                7,
                {{"Change 'σx' to 'Σx', the label that is defined", 6, 8, "Σx"}}},
        // Two labels fold to the reference's name: each is offered, by their bytes (0x84 'ä'
        // before 0x8E 'Ä'), neither preferred.
        FixCase{"two_labels_in_other_cases",
                "[/Äö][/äÖ][äö]",
                12,
                12,
                {{"Change 'äö' to 'äÖ', the label that is defined", 11, 13, "äÖ"},
                 {"Change 'äö' to 'Äö', the label that is defined", 11, 13, "Äö"}}},
        FixCase{"undefined_label_with_no_other_case", "[/start][stat]", 10, 10, {}},
        // A fix that would make its token longer than 255 bytes is left out: with it, "yelow "
        // and 249 bytes would be 256.
        FixCase{"token_at_its_longest_after_the_fix",
                "[yelow " + std::string(248, 'x') + "]",
                2,
                2,
                {{"Change 'yelow' to 'yellow'", 1, 6, "yellow"}}},
        FixCase{"token_too_long_after_the_fix", "[yelow " + std::string(249, 'x') + "]", 2, 2, {}},
        FixCase{"letter_without_another_case_in_the_set", "[/ßa][ßb]", 7, 7, {}},
        // The whole line: every fix, in the order of the findings.
        FixCase{"whole_line",
                "[yelow][on red cyan][/Über][über]",
                0,
                33,
                {{"Change 'yelow' to 'yellow'", 1, 6, "yellow"},
                 {"Write the colour phrase as 'cyan on red'", 8, 19, "cyan on red"},
                 {"Change 'über' to 'Über', the label that is defined", 28, 32, "Über"}}}),
    testkit::NameOfCase());

// An include or copy of a file found only beside the source, with the server's base /w/bbs:
// the fix names the file as irtc, run in the base, reads it, by the source's folder named from
// the base, where a directive's word can hold that name and it opens that very file.
struct IncludeFixCase {
  const char* name;
  std::string folder;  // the source's, which holds the file
  std::string text;    // the source: one line
  std::string file;    // beside it, by the name irtc opens
  std::vector<Fix> fixes;
  // Other names of the file, as the system resolves them ("/w/bbs/.." is "/w").
  std::vector<std::string> links = {};
};

class IncludeFixes : public ::testing::TestWithParam<IncludeFixCase> {};

TEST_P(IncludeFixes, NameTheFileBesideTheSourceFromTheBase) {
  const IncludeFixCase& c = GetParam();
  test::TestEditor editor("/w/bbs");
  for (const char* folder : {"/w", "/w/bbs", "/w/src"}) editor.platform.addDirectory(folder);
  editor.platform.addDirectory(c.folder);
  std::string beside = c.folder + "/" + c.file;
  editor.platform.addFile(beside, "x");
  for (const std::string& link : c.links) {
    editor.platform.addDirectory(link.substr(0, link.rfind('/')));
    editor.platform.addLink(link, beside);
  }
  const std::string uri = uriOfPath(c.folder + "/main.irt");
  editor.open(uri, c.text);
  Json params = {{"textDocument", {{"uri", uri}}},
                 {"range", range(0, 0, static_cast<unsigned>(c.text.size()))},
                 {"context", {{"diagnostics", Json::array()}}}};
  Reply reply = codeActions(editor.server, params);
  ASSERT_EQ(reply.error, 0) << reply.message;
  ASSERT_EQ(reply.result.size(), c.fixes.size()) << reply.result.dump();
  for (size_t i = 0; i < c.fixes.size(); ++i) {
    const Json& action = reply.result[i];
    const Fix& fix = c.fixes[i];
    EXPECT_EQ(action["title"], fix.title);
    EXPECT_EQ(action["diagnostics"][0]["severity"], 4);
    Json edits = Json::array({{{"range", range(0, fix.from, fix.to)}, {"newText", fix.text}}});
    EXPECT_EQ(action["edit"]["changes"][uri], edits) << action.dump();
  }
}

const std::string kBeside = "', the file beside the source";

INSTANTIATE_TEST_SUITE_P(
    Findings, IncludeFixes,
    ::testing::Values(
        IncludeFixCase{
            "below_the_base",
            "/w/bbs/src",
            "[include items.irt]",
            "items.irt",
            {{"Change 'items.irt' to 'src/items.irt" + kBeside, 9, 18, "src/items.irt"}}},
        IncludeFixCase{
            "two_folders_below",
            "/w/bbs/menus/new",
            "[copy foot.txt]",
            "foot.txt",
            {{"Change 'foot.txt' to 'menus/new/foot.txt" + kBeside, 6, 14, "menus/new/foot.txt"}}},
        // irtc opens the name lower-cased: the word is written anew.
        IncludeFixCase{"name_in_capitals",
                       "/w/bbs/src",
                       "[COPY Foot.TXT]",
                       "foot.txt",
                       {{"Change 'foot.txt' to 'src/foot.txt" + kBeside, 6, 14, "src/foot.txt"}}},
        // The last word names the file ([include a b] opens b).
        IncludeFixCase{
            "last_word_names_the_file",
            "/w/bbs/src",
            "[include old items.irt]",
            "items.irt",
            {{"Change 'items.irt' to 'src/items.irt" + kBeside, 13, 22, "src/items.irt"}}},
        // [include] opens "include": the name is put after the keyword.
        IncludeFixCase{"no_name_after_the_keyword",
                       "/w/bbs/src",
                       "[include]",
                       "include",
                       {{"Change 'include' to 'src/include" + kBeside, 8, 8, " src/include"}}},
        // The folder's bytes (UTF-8 0xC3 0xBC) are the PC characters the source holds.
        IncludeFixCase{
            "folder_with_high_bytes",
            "/w/bbs/men\xC3\xBCs",
            "[include items.irt]",
            "items.irt",
            {{"Change 'items.irt' to 'men├╝s/items.irt" + kBeside, 9, 18, "men├╝s/items.irt"}}},
        // Up from the base: "../src/items.irt" opens the file beside the source.
        IncludeFixCase{
            "beside_the_base",
            "/w/src",
            "[include items.irt]",
            "items.irt",
            {{"Change 'items.irt' to '../src/items.irt" + kBeside, 9, 18, "../src/items.irt"}},
            {"/w/bbs/../src/items.irt"}},
        // The same name opens nothing, as from a base that is a link to another folder.
        IncludeFixCase{
            "up_from_the_base_leads_elsewhere", "/w/src", "[include items.irt]", "items.irt", {}},
        // irtc would open "src/..." for "Src/...": no word gives the name.
        IncludeFixCase{"folder_in_capitals", "/w/bbs/Src", "[include items.irt]", "items.irt", {}},
        IncludeFixCase{"folder_with_a_blank", "/w/bbs/a b", "[include items.irt]", "items.irt", {}},
        IncludeFixCase{
            "folder_with_a_bracket", "/w/bbs/a]b", "[include items.irt]", "items.irt", {}},
        // "include " and 237 + 1 + 9 bytes make 255, the longest token; one more is too long.
        IncludeFixCase{"token_at_its_longest",
                       "/w/bbs/" + std::string(237, 'd'),
                       "[include items.irt]",
                       "items.irt",
                       {{"Change 'items.irt' to '" + std::string(237, 'd') + "/items.irt" + kBeside,
                         9, 18, std::string(237, 'd') + "/items.irt"}}},
        IncludeFixCase{"token_too_long",
                       "/w/bbs/" + std::string(238, 'd'),
                       "[include items.irt]",
                       "items.irt",
                       {}}),
    testkit::NameOfCase());

// Where the base holds the file, the source reads it as irtc does: no fix, whether or not the
// source's folder has a file of that name.
TEST(IncludeFixes, AreNotOfferedWhereTheBaseHasTheFile) {
  test::TestEditor editor("/w/bbs");
  for (const char* folder : {"/w", "/w/bbs", "/w/bbs/src"}) editor.platform.addDirectory(folder);
  editor.platform.addFile("/w/bbs/both.irt", "A");
  editor.platform.addFile("/w/bbs/src/both.irt", "B");
  editor.platform.addFile("/w/bbs/foot.txt", "F");
  const std::string text = "[include both.irt][copy foot.txt]";
  editor.open("file:///w/bbs/src/main.irt", text);
  Json params = {{"textDocument", {{"uri", "file:///w/bbs/src/main.irt"}}},
                 {"range", range(0, 0, static_cast<unsigned>(text.size()))}};
  Reply reply = codeActions(editor.server, params);
  ASSERT_EQ(reply.error, 0) << reply.message;
  EXPECT_EQ(reply.result, Json::array());
  // Both are hinted at all the same.
  const Document* document = findDocument(editor.server, "file:///w/bbs/src/main.irt");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->analysis.findings.size(), 2u);
}

// The action carries the diagnostic it mends, as it was published.
TEST(QuickFixes, NameTheDiagnosticTheyMend) {
  test::TestEditor editor;
  editor.open("untitled:a", "[on blue white]");
  Json params = {{"textDocument", {{"uri", "untitled:a"}}}, {"range", range(0, 1, 1)}};
  Reply reply = codeActions(editor.server, params);
  ASSERT_EQ(reply.result.size(), 1u) << reply.result.dump();
  Json diagnostic = {
      {"range", range(0, 0, 15)},
      {"severity", 2},
      {"source", "irtlcheck"},
      {"message",
       "unrecognised token [on blue white] (\"on\" stands only second, after a colour)"}};
  EXPECT_EQ(reply.result[0]["diagnostics"], Json::array({diagnostic}));
  EXPECT_EQ(reply.result[0]["isPreferred"], true);
}

// Only quick fixes are offered: a request for other kinds gets none.
TEST(QuickFixes, AreOfferedWhereTheEditorAsksForThem) {
  test::TestEditor editor;
  editor.open("untitled:a", "[yelow]");
  auto asked = [&](Json only) {
    Json params = {{"textDocument", {{"uri", "untitled:a"}}},
                   {"range", range(0, 2, 2)},
                   {"context", {{"diagnostics", Json::array()}, {"only", std::move(only)}}}};
    return codeActions(editor.server, params).result.size();
  };
  EXPECT_EQ(asked(Json::array({"quickfix"})), 1u);
  EXPECT_EQ(asked(Json::array({"refactor", "quickfix"})), 1u);
  EXPECT_EQ(asked(Json::array({"refactor"})), 0u);
  EXPECT_EQ(asked(Json::array({"quickfix.other"})), 0u);
  Reply noRange = codeActions(editor.server, {{"textDocument", {{"uri", "untitled:a"}}}});
  EXPECT_EQ(noRange.error, kInvalidParams);
  Reply notOpen = codeActions(
      editor.server, {{"textDocument", {{"uri", "untitled:b"}}}, {"range", range(0, 0, 0)}});
  EXPECT_EQ(notOpen.error, kInvalidParams);
}

}  // namespace
}  // namespace irtl::lsp
