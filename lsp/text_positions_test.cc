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

// A long line of wide characters: places far along it, where every wide character before them
// counts one unit more than its byte.
TEST(LineMap, PlacesFarAlongALineOfWideCharacters) {
  // Line 0 "ab"; line 1 a thousand "x" + U+1F600, two more U+1F600 side by side and "end";
  // line 2 U+1F600 "q". Line 1 starts at byte 3: the k-th "x" is byte 3 + 2k and unit 3k, its
  // wide character byte 4 + 2k and units 3k + 1 and 3k + 2. After them byte 2003 is unit 3000.
  std::string text = "ab\n";
  for (int k = 0; k < 1000; ++k) text += "x\U0001F600";
  text += "\U0001F600\U0001F600end\r\n\U0001F600q";
  std::vector<uint64_t> wide;
  std::string bytes = sourceBytes(text, &wide);
  ASSERT_EQ(bytes.size(), 2012u);
  ASSERT_EQ(wide.size(), 1003u);
  LineMap lines;
  lines.build(bytes, wide);
  struct Case {
    uint64_t offset;
    TextPosition position;
  };
  const Case both[] = {
      {3, {1, 0}},       {1003, {1, 1500}}, {1004, {1, 1501}}, {1005, {1, 1503}},
      {2002, {1, 2998}}, {2003, {1, 3000}}, {2004, {1, 3002}}, {2005, {1, 3004}},
      {2008, {1, 3007}}, {2010, {2, 0}},    {2011, {2, 2}},    {2012, {2, 3}},
  };
  for (const Case& c : both) {
    EXPECT_EQ(lines.positionOf(c.offset), c.position) << "offset " << c.offset;
    EXPECT_EQ(lines.offsetOf(c.position), c.offset) << "offset " << c.offset;
  }
  const Case toOffset[] = {
      {1005, {1, 1502}},   // inside a pair of units: after the character
      {2003, {1, 2999}},   // the same, the last of the thousand
      {2004, {1, 3001}},   // inside the first of two side by side
      {2005, {1, 3003}},   // inside the second
      {2008, {1, 3008}},   // past the line's end: its end, before the CR LF
      {2008, {1, 99999}},  // far past it
      {2011, {2, 1}},      // the next line's wide character is its own
  };
  for (const Case& c : toOffset) {
    EXPECT_EQ(lines.offsetOf(c.position), c.offset) << "character " << c.position.character;
  }
  for (uint64_t offset = 3; offset <= 2008; ++offset) {
    ASSERT_EQ(lines.offsetOf(lines.positionOf(offset)), offset) << "offset " << offset;
  }
}

}  // namespace
}  // namespace irtl::lsp
