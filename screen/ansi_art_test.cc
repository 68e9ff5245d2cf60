// ANSI art made of screens, byte for byte, and its SAUCE record.
#include "screen/ansi_art.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/sauce_record.h"
#include "testkit/checks.h"

namespace irtl::screen {
namespace {

std::string art(std::string_view source, AnsiArtSettings settings,
                AnsiArtCounts* counts = nullptr) {
  ViewSettings view;
  Screen screen;
  testkit::showIrtl(screen, view, source);
  StringSink out;
  AnsiArtCounts counted;
  renderAnsiArt(out, screen, settings, counts != nullptr ? *counts : counted);
  return out.text;
}

// The art before its 0x1A, for the cases that do not look at the record.
std::string cellsOf(std::string_view source, AnsiArtSettings settings = {}) {
  std::string whole = art(source, settings);
  EXPECT_GE(whole.size(), sauce_layout::kRecordSize + 1);
  EXPECT_EQ(whole[whole.size() - sauce_layout::kRecordSize - 1], '\x1a');
  return whole.substr(0, whole.size() - sauce_layout::kRecordSize - 1);
}

TEST(AnsiArt, RowsAndTheEscapesBetweenAttributes) {
  struct Case {
    const char* name;
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      // 0x07 to 0x1E: bright on, brown, blue. The empty row is a line end; the last row's
      // x is in 0x0F: white and black again, bright stays.
      {"colours and rows", "[yellow on blue]Hi\r\n\r\n[white]x",
       "\x1b[0m\x1b[1;33;44mHi\r\n\r\n\x1b[37;40mx\x1b[0m"},
      // Bit 7 on is 5; off takes a reset.
      {"blink on and off", "[blink]a[gray]b", "\x1b[0m\x1b[5ma\x1b[0mb\x1b[0m"},
      {"bright off", "[white]a[red]b", "\x1b[0m\x1b[1ma\x1b[0;31mb\x1b[0m"},
      // Five cells never written are stepped over, three are written.
      {"gaps", "a     b   c", "\x1b[0ma\x1b[5Cb   c\x1b[0m"},
      // A full row needs no line end; the next row starts where the cursor went by itself.
      {"a full row", std::string(80, 'r') + "s", "\x1b[0m" + std::string(80, 'r') + "s\x1b[0m"},
      // The last row filled to column 80 by [cleol]: its first cell written, its last cell
      // drawn by ESC [ K so that no row is added.
      {"the last row to its end", "[white on blue][cleol]",
       "\x1b[0m\x1b[1;44m" + std::string(79, ' ') + "\x1b[K\x1b[0m"},
      // The last row holds at least one cell.
      {"a last row of a blank in 0x07", "a\r\n ", "\x1b[0ma\r\n \x1b[0m"},
      // The art ends at the last row written, as its picture does.
      {"line ends and a cursor move below the last row written", "a\r\n\r\n[down][down]",
       "\x1b[0ma\x1b[0m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cellsOf(c.source), c.expected) << c.name;
  }
}

TEST(AnsiArt, GlyphsThatArtCannotHoldAreBlanks) {
  AnsiArtCounts counts;
  std::string whole = art("a[27]b[26]c[14]", {}, &counts);
  EXPECT_TRUE(whole.starts_with("\x1b[0ma b c\x0e\x1b[0m\x1a")) << whole.substr(0, 20);
  EXPECT_EQ(counts.hiddenGlyphs, 2u);
}

TEST(AnsiArt, Utf8ForATerminalEndsEveryRowAndHasNoRecord) {
  AnsiArtSettings settings;
  settings.utf8 = true;
  EXPECT_EQ(art("[yellow on blue][201][27]\r\nx", settings),
            "\x1b[0m\x1b[1;33;44m\xE2\x95\x94\xE2\x86\x90\x1b[0m\r\n"
            "\x1b[1;33;44mx\x1b[0m\r\n");
}

uint32_t littleEndian(const std::string& bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(AnsiArt, TheSauceRecord) {
  AnsiArtSettings settings;
  settings.sauce.title = "Welcome";
  settings.sauce.author = "Ada";
  const std::string group(20, 'g');
  settings.sauce.group = group;
  const std::string date = sauceDate(20261222);
  settings.sauce.date = date;
  settings.sauce.ice = true;
  std::string whole = art("a\r\nb\r\nc\r\n\r\n", settings);
  ASSERT_GT(whole.size(), sauce_layout::kRecordSize);
  std::string record = whole.substr(whole.size() - sauce_layout::kRecordSize);
  size_t artSize = whole.size() - sauce_layout::kRecordSize - 1;
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "Welcome" + std::string(28, ' '));
  EXPECT_EQ(record.substr(42, 20), "Ada" + std::string(17, ' '));
  EXPECT_EQ(record.substr(62, 20), std::string(20, 'g'));
  EXPECT_EQ(record.substr(82, 8), "20261222");
  EXPECT_EQ(littleEndian(record, 90, 4), artSize);
  EXPECT_EQ(record[94], 1) << "character data";
  EXPECT_EQ(record[95], 1) << "ANSi";
  EXPECT_EQ(littleEndian(record, 96, 2), 80u);
  EXPECT_EQ(littleEndian(record, 98, 2), 3u) << "the picture's rows, not the line ends' below";
  EXPECT_EQ(record[104], 0) << "no comments";
  EXPECT_EQ(record[105], 0x03) << "iCE colours, 8-pixel letters";
  EXPECT_EQ(record.substr(106, 22), "IBM VGA" + std::string(15, '\0'));

  settings = {};
  std::string plain = art("a", settings);
  record = plain.substr(plain.size() - sauce_layout::kRecordSize);
  EXPECT_EQ(record.substr(82, 8), std::string(8, ' ')) << "no date";
  EXPECT_EQ(record[105], 0x02) << "blinking";
  EXPECT_EQ(sauceDate(0), "");
  EXPECT_EQ(sauceDate(19960704), "19960704");
}

// A record carried over from the art: its date as it stands, its letter spacing, aspect ratio
// and undefined bits, its font, and its comment lines in a block before it ("COMNT", 64 bytes
// a line, blank-padded), which the record counts.
TEST(AnsiArt, ACarriedRecordWithItsCommentBlock) {
  AnsiArtSettings settings;
  const std::string date("1996\0x", 6);
  settings.sauce.date = date;
  settings.sauce.flags = 0x04 | 0x10 | 0x80;  // 9-pixel letters, square pixels, bit 7
  settings.sauce.font = "Amiga Topaz 1+";
  const std::string comments[] = {"Greets to the scene", std::string(70, 'c'), ""};
  settings.sauce.comments = comments;
  std::string whole = art("a", settings);
  const size_t blockSize = 5 + 3 * 64;
  ASSERT_GT(whole.size(), sauce_layout::kRecordSize + blockSize);
  std::string record = whole.substr(whole.size() - sauce_layout::kRecordSize);
  std::string block = whole.substr(whole.size() - sauce_layout::kRecordSize - blockSize, blockSize);
  EXPECT_EQ(whole[whole.size() - sauce_layout::kRecordSize - blockSize - 1], '\x1a');
  EXPECT_EQ(block, "COMNT" + ("Greets to the scene" + std::string(45, ' ')) + std::string(64, 'c') +
                       std::string(64, ' '));
  EXPECT_EQ(record.substr(82, 8), date + "  ");
  EXPECT_EQ(littleEndian(record, 90, 4), 9u) << "the art alone: ESC [0m a ESC [0m";
  EXPECT_EQ(record[104], 3) << "three comment lines";
  EXPECT_EQ(static_cast<uint8_t>(record[105]), 0x94);
  EXPECT_EQ(record.substr(106, 22), "Amiga Topaz 1+" + std::string(8, '\0'));

  settings.sauce.flags = 0x01;  // the iCE flag comes from `ice` alone
  settings.sauce.comments = {};
  whole = art("a", settings);
  EXPECT_EQ(whole[whole.size() - sauce_layout::kRecordSize - 1], '\x1a') << "no comment block";
  EXPECT_EQ(whole[whole.size() - sauce_layout::kRecordSize + 105], 0x00);
}

}  // namespace
}  // namespace irtl::screen
