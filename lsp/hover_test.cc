// Hover says what the compiler made of the token under the cursor: a token that it copies as
// text says so and why, a keyword whose code a number replaces says what the token gives, and a
// number that a later one replaces says that.
#include <gtest/gtest.h>

#include <string>

#include "lsp/features.h"
#include "lsp/server.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

namespace irtl::lsp {
namespace {

struct HoverCase {
  const char* name;
  std::string text;   // the document: one line
  unsigned at;        // the character hovered
  std::string value;  // what hover says; empty: nothing
  unsigned from = 0;  // its range on the line
  unsigned to = 0;
};

class Hover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(Hover, SaysWhatTheCompilerMadeOfTheToken) {
  const HoverCase& c = GetParam();
  MemoryPlatform platform;
  Server server;
  server.platform = &platform;
  handleMessage(server, R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  Json open = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params",
       {{"textDocument",
         {{"uri", "untitled:a"}, {"languageId", "irtl"}, {"version", 1}, {"text", c.text}}}}}};
  handleMessage(server, open.dump());
  Json params = {{"textDocument", {{"uri", "untitled:a"}}},
                 {"position", {{"line", 0}, {"character", c.at}}}};
  Reply reply = hover(server, params);
  ASSERT_EQ(reply.error, 0);
  if (c.value.empty()) {
    EXPECT_TRUE(reply.result.is_null()) << reply.result.dump();
    return;
  }
  EXPECT_EQ(reply.result["contents"]["value"], c.value);
  Json range = {{"start", {{"line", 0}, {"character", c.from}}},
                {"end", {{"line", 0}, {"character", c.to}}}};
  EXPECT_EQ(reply.result["range"], range);
}

const std::string kCls =
    "cls: plain code, 0C\nclears the screen in cyan on black, the cursor to "
    "the top left";

INSTANTIATE_TEST_SUITE_P(
    Tokens, Hover,
    ::testing::Values(
        HoverCase{"on_without_a_background", "x[red on]y", 3,
                  "unrecognised token, copied as text (\"on\" without a background colour after "
                  "it)",
                  1, 9},
        HoverCase{"colour_second", "[yellow gray bell]", 2,
                  "unrecognised token, copied as text (a colour stands first, or third after a "
                  "first colour)",
                  0, 18},
        HoverCase{"keyword_not_first", "[7 cls]", 4,
                  "unrecognised token, copied as text (only the first word of a token may be a "
                  "keyword)",
                  0, 7},
        HoverCase{"cut_short", "ab[cls", 4,
                  "unrecognised token, copied as text (the file ends inside the token)", 2, 6},
        HoverCase{"over_long", "[" + std::string(300, 'a') + "]", 1,
                  "unrecognised token, copied as text (the token is longer than 255 bytes)", 0,
                  257},
        HoverCase{"label_of_a_token_copied_as_text", "[xyz cls]", 2,
                  "label xyz\nnever defined: its references write ?????\nits token is "
                  "unrecognised, copied as text (only the first word of a token may be a "
                  "keyword)",
                  1, 4},
        HoverCase{"keyword_whose_code_a_number_replaces", "[cls 7]", 2,
                  kCls + "\nthe number after it gives the code: this token gives 07", 1, 4},
        HoverCase{"keyword_with_its_own_code", "[cls 12]", 2, kCls, 1, 4},
        HoverCase{"directive_that_a_number_replaces", "[include 12]", 0,
                  "include: directive\ncompiles the named source file in place of the token\nthe "
                  "number after it takes the directive's place: this token gives the byte 0C",
                  0, 12},
        HoverCase{"number_that_a_later_one_replaces", "[cls 7 8]", 5,
                  "number 7: a later number takes its place", 5, 6},
        HoverCase{"last_number", "[cls 7 8]", 7, "number 8: the code 08 in place of cls's", 7, 8},
        HoverCase{"colour_with_a_label_in_it", "[red x blue]", 2,
                  "red x blue: attribute 14, 16 01 10 94\nforeground red (4), background blue (1)",
                  0, 12},
        HoverCase{"label_in_a_colour_phrase", "[red x blue]", 5,
                  "label x\nnever defined: its references write ?????", 5, 6},
        HoverCase{"literal_bracket", "[[cls]", 1, ""},
        HoverCase{"between_tokens", "[cls] [cls]", 5, ""}),
    testkit::NameOfCase());

}  // namespace
}  // namespace irtl::lsp
