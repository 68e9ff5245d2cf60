// The keyword one edit away from a label's name, found through the keywords' index: an edit at
// either end of the word (so that only one of its end bytes is shared), lengths one apart, and
// the first keyword of the table winning where two are near.
#include <gtest/gtest.h>

#include <string_view>

#include "checker/findings.h"

namespace irtl::checker {
namespace {

TEST(NearKeywordTest, OneEditAnywhere) {
  struct Case {
    std::string_view word;
    std::string_view near;
  };
  const Case cases[] = {
      {"yelow", "yellow"},                // a byte dropped inside
      {"cls/", "cls"},                    // a byte added at the end: only the first byte is shared
      {"xcls", "cls"},                    // a byte added in front: only the last byte is shared
      {"bser", "user"},                   // the first byte changed
      {"usex", "user"},                   // the last byte changed
      {"\xFFser", "user"},                // a byte above 0x7F in front
      {"cla", "cls"},                     // three bytes are enough
      {"ckof", "ckoff"},                  // near "ckon" too, which the table holds later
      {"moreo", "more"},                  // near "moreon" too, which the table holds later
      {"yel", ""},                        // three bytes from "yellow"
      {"upx", ""},                        // "up" is too short to be offered
      {"ul", ""},                         // too short to be checked
      {"lightmagentas", "lightmagenta"},  // the longest keyword and a byte more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(nearKeyword(c.word), c.near);
  }
}

}  // namespace
}  // namespace irtl::checker
