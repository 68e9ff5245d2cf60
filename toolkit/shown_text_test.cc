#include "toolkit/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace irtl::toolkit {
namespace {

struct Shown {
  std::string bytes;
  std::string text;  // shownText
  std::string name;  // shownName
};

TEST(ShownText, ControlBytesAndTheBackslashAreEscapedEverywhere) {
  const Shown cases[] = {
      {"plain text ~!", "plain text ~!", "plain text ~!"},
      {"\x1B[2J", "\\x1B[2J", "\\x1B[2J"},
      {"\x1B]0;t\a", "\\x1B]0;t\\x07", "\\x1B]0;t\\x07"},
      {std::string("a\0b\r\n\t\x7F", 7), "a\\x00b\\x0D\\x0A\\x09\\x7F",
       "a\\x00b\\x0D\\x0A\\x09\\x7F"},
      {"C:\\ART", "C:\\x5CART", "C:\\x5CART"},
      // UTF-8: kept in a name, bytes in a text.
      {"men\xC3\xBC", "men\\xC3\\xBC", "men\xC3\xBC"},
      {"\xE2\x95\x94\xF0\x9F\x98\x80", "\\xE2\\x95\\x94\\xF0\\x9F\\x98\\x80",
       "\xE2\x95\x94\xF0\x9F\x98\x80"},
      // Not UTF-8: PC characters, a cut-short sequence, overlong forms, surrogates, past
      // U+10FFFF, and the C1 controls (CSI is U+009B).
      {"\xC9\xCD\xCD", "\\xC9\\xCD\\xCD", "\\xC9\\xCD\\xCD"},
      {"a\xE2\x95", "a\\xE2\\x95", "a\\xE2\\x95"},
      {"\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
      {"\xC2\x9B"
       "2J\xC2\xA0",
       "\\xC2\\x9B2J\\xC2\\xA0", "\\xC2\\x9B2J\xC2\xA0"},
  };
  for (const Shown& c : cases) {
    EXPECT_EQ(shownText(c.bytes), c.text) << c.text;
    EXPECT_EQ(shownName(c.bytes), c.name) << c.text;
  }
}

}  // namespace
}  // namespace irtl::toolkit
