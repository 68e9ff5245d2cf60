// Source bytes and the editor's text, and the places in them as the protocol counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/line_map.h"
#include "lsp/pc_text.h"

namespace irtl::lsp {
namespace {

std::string sourceBytes(std::string_view text, std::vector<uint64_t>* wide = nullptr) {
  std::string out;
  std::vector<uint64_t> offsets;
  appendSourceBytes(out, text, offsets);
  if (wide != nullptr) *wide = offsets;
  return out;
}

TEST(PcText, EveryByteButNulComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(sourceBytes(textOfBytes(one)), one) << "byte " << byte;
  }
  EXPECT_EQ(textOfBytes(std::string(1, '\0')), " ");
}

TEST(PcText, EditorCharactersBecomeOneByteEach) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain [cls]\r\n", "plain [cls]\r\n"},
      {"\x1B[2J\x01", "\x1B[2J\x01"},                    // controls as themselves
      {"\u263A\u2302\u00C7\u00A0", "\x01\x7F\x80\xFF"},  // the PC glyphs as their bytes
      {"\u2591\u2592\u2593\u2588", "\xB0\xB1\xB2\xDB"},
      {"\u20AC \u00E9", "? \x82"},  // no PC character; a PC letter
      {"a\xFF"
       "b\xC3",
       "a?b?"},                 // bytes that are no UTF-8
      {"\xED\xA0\x80", "???"},  // an encoded surrogate is no character
  };
  for (const Case& c : cases) EXPECT_EQ(sourceBytes(c.text), c.bytes) << c.text;
}

TEST(PcText, CharactersBeyondTheBasicPlaneAreMarkedWide) {
  std::vector<uint64_t> wide;
  EXPECT_EQ(sourceBytes("a\U0001F600b\U0001F600", &wide), "a?b?");
  EXPECT_EQ(wide, (std::vector<uint64_t>{1, 3}));
}

TEST(LineMap, LinesEndAtLineFeedsCarriageReturnsAndBoth) {
  // Lines: "ab" LF, "c" CR LF, "d" CR, "" CR, "e".
  std::string text = "ab\nc\r\nd\r\re";
  LineMap lines;
  lines.build(text);
  struct Case {
    uint64_t offset;
    TextPosition position;
  };
  const Case cases[] = {
      {0, {0, 0}}, {2, {0, 2}}, {3, {1, 0}}, {4, {1, 1}}, {5, {1, 2}},
      {6, {2, 0}}, {7, {2, 1}}, {8, {3, 0}}, {9, {4, 0}}, {10, {4, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines.positionOf(c.offset), c.position) << "offset " << c.offset;
  }
  EXPECT_EQ(lines.offsetOf({1, 1}), 4u);
  EXPECT_EQ(lines.offsetOf({1, 9}), 4u);  // past the end of its line: the line's end
  EXPECT_EQ(lines.offsetOf({2, 0}), 6u);
  EXPECT_EQ(lines.offsetOf({7, 0}), 10u);  // past the last line: the end of the text
  EXPECT_EQ(lines.positionOf(99), (TextPosition{4, 1}));
}

TEST(LineMap, WideCharactersTakeTwoUnits) {
  std::vector<uint64_t> wide;
  std::string text = sourceBytes("x\U0001F600y\n\U0001F600\U0001F600z", &wide);
  ASSERT_EQ(text, "x?y\n??z");
  LineMap lines;
  lines.build(text, wide);
  EXPECT_EQ(lines.positionOf(2), (TextPosition{0, 3}));
  EXPECT_EQ(lines.positionOf(6), (TextPosition{1, 4}));
  EXPECT_EQ(lines.offsetOf({0, 3}), 2u);
  EXPECT_EQ(lines.offsetOf({1, 2}), 5u);
  EXPECT_EQ(lines.offsetOf({1, 3}), 6u);  // inside a pair of units: after the character
  EXPECT_EQ(lines.offsetOf({1, 4}), 6u);
}

}  // namespace
}  // namespace irtl::lsp
