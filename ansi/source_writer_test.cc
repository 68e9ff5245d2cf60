// The source written for small hand-made art, byte for byte as worked out from the rules, and
// each one compiled and shown gives the cells of the art.
#include "ansi/source_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ansi/cells_for_test.h"
#include "testkit/checks.h"

namespace irtl::ansi {
namespace {

const std::string kHeader = "[comment\r\n\tart.ans: converted from ANSI art by ans2irtl.\r\n]";

struct Case {
  const char* name;
  std::string art;
  std::string source;  // after the header
  uint64_t controlGlyphs = 0;
  uint64_t cellsOutside = 0;
  uint32_t width = kDefaultWidth;
};

std::string esc(std::string_view rest) {
  return "\x1B[" + std::string(rest);
}

const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      {"text as text", "Hello, board!", "Hello, board!"},
      {"an open bracket is doubled", "a[b]c", "a[[b]c"},
      {"a percent sign is written plainly", "100% done % %D%x%S%%", "100% done % %D%x%S%%"},
      {"a percent sign is kept apart from the code of a percent command", "%X%d%u%s%%d",
       "%[0]X%[0]d%[0]u%[0]s%%[0]d"},
      {"a full row ending in a percent sign before a code on the next row",
       std::string(79, '-') + "%d", std::string(79, '-') + "%[0]d"},
      {"a colour change, a step or a line end between a percent sign and a code",
       "%" + esc("31m") + "d%" + esc("C") + "X%\r\nu", "%[red]d%[right]X%\r\nu"},
      {"a colour phrase where the attribute changes",
       esc("1;33m") + "ab" + esc("1m") + "c" + esc("0m") + "d", "[yellow]abc[gray]d"},
      {"a background takes the long phrase", esc("37;44m") + "x" + esc("5;31;40m") + "y",
       "[gray on blue]x[red on darkgray]y"},
      {"line ends where the art has them", "one\r\ntwo\r\n\r\nfour", "one\r\ntwo\r\n\r\nfour"},
      {"no line end after a full row", std::string(80, '=') + "\r\nz",
       std::string(80, '=') + "\r\nz"},
      {"trailing blanks are left out", "ab   \r\ncd", "ab\r\ncd"},
      {"cursor moves over plain blanks become blanks", "a" + esc("3C") + "b", "a   b"},
      {"a short step over unwritten cells in colour", esc("31m") + "A" + esc("2C") + "B",
       "[red]A[right][right]B"},
      {"a long step over unwritten cells changes colour", esc("31m") + "A" + esc("4C") + "B",
       "[red]A[gray]    [red]B"},
      {"coloured blanks are written", esc("44m") + "  " + esc("0m") + "x",
       "[gray on blue]  [gray]x"},
      // A blank in column 80 of the last row would add a row: it is [cleol]'s.
      {"a row cleared in colour to its end", esc("41m") + esc("K"),
       "[gray on red]" + std::string(79, ' ') + "[cleol]"},
      {"a cursor move up overwrites", "abc\r\ndef" + esc("A") + esc("D") + "X", "abX\r\ndef"},
      {"control glyphs a display file cannot show become blanks",
       "a\x01\x10\x16\x19"
       "b\x7F\x0E",
       "a    b\x7F\x0E", 4},
      {"columns past 80 are left out; a full row needs no line end", std::string(90, 'w') + "\r\nv",
       std::string(80, 'w') + "v", 0, 10, 132},
      {"a narrow screen keeps its rows", "abcdef", "abcd\r\nef", 0, 0, 4},
  };
  return kCases;
}

// A case shows as its name where GoogleTest prints the parameter.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class AnsiSourceWriter : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiSourceWriter, WritesTheSourceWorkedOutByHand) {
  const Case& c = GetParam();
  AnsiScreen screen;
  drawAnsi(screen, c.art, c.width);
  EXPECT_EQ(convertScreen(screen, {}, "art.ans"), kHeader + c.source);
  EXPECT_EQ(screen.tallies[kControlGlyphs].count, c.controlGlyphs);
  EXPECT_EQ(screen.tallies[kCellsOutside].count, c.cellsOutside);
}

TEST_P(AnsiSourceWriter, CompiledSourceShowsTheArtsCells) {
  AnsiScreen screen;
  drawAnsi(screen, GetParam().art, GetParam().width);
  RoundTrip trip = roundTrip(screen);
  EXPECT_TRUE(trip.compiled) << trip.source;
  EXPECT_EQ(trip.difference, "") << trip.source;
}

INSTANTIATE_TEST_SUITE_P(Rules, AnsiSourceWriter, ::testing::ValuesIn(cases()),
                         testkit::NameOfCase());

// The art's glyphs are kept exactly where a display file shows them (the screen's rule, read from
// the keyword table), and blanked everywhere else.
TEST(AnsiShownGlyph, KeepsWhatTheDisplayFileShows) {
  for (int byte = 0; byte < 256; ++byte) {
    uint8_t glyph = static_cast<uint8_t>(byte);
    EXPECT_EQ(shownGlyph(glyph), screen::showsAsGlyph(glyph) ? glyph : ' ') << "byte " << byte;
  }
  EXPECT_EQ(shownGlyph(0x00), ' ');
  EXPECT_EQ(shownGlyph(0x0C), ' ');
  EXPECT_EQ(shownGlyph(0x0E), 0x0E);
  EXPECT_EQ(shownGlyph('%'), '%');
  EXPECT_EQ(shownGlyph(0xFF), 0xFF);
}

TEST(AnsiSourceHeader, NamesTheSauceFieldsWithoutEndingTheComment) {
  Sauce sauce;
  sauce.present = true;
  sauce.title = "Dark] Tower";
  sauce.author = "Ada\x01";
  sauce.group = "Kite";
  EXPECT_EQ(sourceHeader("tower.ans", sauce),
            "[comment\r\n\ttower.ans: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce title \"Dark\\x5D Tower\"\r\n][comment sauce author \"Ada\\x01\"\r\n]"
            "[comment sauce group \"Kite\"\r\n]");
}

TEST(AnsiSourceHeader, LeavesOutFieldsTheRecordLacks) {
  Sauce sauce;
  sauce.present = true;
  sauce.author = "Ada";
  EXPECT_EQ(sourceHeader("a.ans", sauce),
            "[comment\r\n\ta.ans: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce author \"Ada\"\r\n]");
}

}  // namespace
}  // namespace irtl::ansi
