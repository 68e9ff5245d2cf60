// The ANSI screen model, rule by rule, on small hand-made art; and each case converted,
// compiled and shown gives the same cells.
#include "ansi/ansi_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ansi/cells_for_test.h"

namespace irtl::ansi {
namespace {

// A cell expected by hand: row and column from 1, glyph, attribute.
struct Want {
  uint32_t row;
  uint32_t column;
  uint8_t glyph;
  uint8_t attribute;
};

struct Case {
  const char* name;
  std::string art;
  std::vector<Want> cells;
  uint32_t rows;       // rows of the screen afterwards
  uint32_t cursorRow;  // from 1
  uint32_t cursorColumn;
  uint32_t width = kDefaultWidth;
};

std::string escape(std::string_view rest) {
  return "\x1B[" + std::string(rest);
}

const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      {"glyphs move right in 0x07", "ab", {{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}}, 1, 1, 3},
      {"control byte without a meaning is a glyph",
       "\x01\x7F",
       {{1, 1, 0x01, 0x07}, {1, 2, 0x7F, 0x07}},
       1,
       1,
       3},
      {"wrap after the last column",
       std::string(80, 'x') + "y",
       {{1, 80, 'x', 0x07}, {2, 1, 'y', 0x07}},
       2,
       2,
       2},
      {"full row then CR LF leaves an empty row",
       std::string(80, 'x') + "\r\ny",
       {{2, 1, ' ', 0x07}, {3, 1, 'y', 0x07}},
       3,
       3,
       2},
      {"CR goes to column 1", "abc\rd", {{1, 1, 'd', 0x07}, {1, 2, 'b', 0x07}}, 1, 1, 2},
      {"LF goes to column 1 of the next line",
       "abc\nd",
       {{2, 1, 'd', 0x07}, {2, 4, ' ', 0x07}},
       2,
       2,
       2},
      {"TAB to the next multiple of 8",
       "a\tb\tc",
       {{1, 9, 'b', 0x07}, {1, 17, 'c', 0x07}},
       1,
       1,
       18},
      {"TAB stops at the last column", std::string(78, '-') + "\tz", {{1, 80, 'z', 0x07}}, 2, 2, 1},
      {"0x1A ends the art",
       "ab\x1A"
       "cd",
       {{1, 2, 'b', 0x07}, {1, 3, ' ', 0x07}},
       1,
       1,
       3},
      {"up, not past the top", "a\r\nb" + escape("5A") + "c", {{1, 2, 'c', 0x07}}, 2, 1, 3},
      {"down grows the screen", "a" + escape("2B") + "b", {{3, 2, 'b', 0x07}}, 3, 3, 3},
      {"right by the count, not past the edge",
       "a" + escape("3C") + "b" + escape("200C") + "c",
       {{1, 5, 'b', 0x07}, {1, 80, 'c', 0x07}},
       2,
       2,
       1},
      {"left by one by default, not past column 1",
       "abc" + escape("D") + "X" + escape("9D") + "Y",
       {{1, 1, 'Y', 0x07}, {1, 3, 'X', 0x07}},
       1,
       1,
       2},
      {"H goes to row;column",
       escape("3;5H") + "a" + escape("f") + "b",
       {{3, 5, 'a', 0x07}, {1, 1, 'b', 0x07}},
       3,
       1,
       2},
      {"H column past the width is the last", escape("2;99H") + "a", {{2, 80, 'a', 0x07}}, 3, 3, 1},
      {"save and restore the cursor",
       "ab" + escape("s") + "\r\ncd" + escape("u") + "X",
       {{1, 3, 'X', 0x07}, {2, 1, 'c', 0x07}},
       2,
       1,
       4},
      {"2J clears and homes",
       "abc\r\nd" + escape("2J") + "e",
       {{1, 1, 'e', 0x07}, {1, 2, ' ', 0x07}},
       1,
       1,
       2},
      {"K clears to the end in the attribute",
       "abcdef" + escape("3D") + escape("44m") + escape("K"),
       {{1, 3, 'c', 0x07}, {1, 4, ' ', 0x17}, {1, 80, ' ', 0x17}},
       1,
       1,
       4},
      {"colours in ANSI order",
       escape("31;42m") + "a" + escape("33;44m") + "b" + escape("36;45m") + "c",
       {{1, 1, 'a', 0x24}, {1, 2, 'b', 0x16}, {1, 3, 'c', 0x53}},
       1,
       1,
       4},
      {"bright and normal",
       escape("1;34m") + "a" + escape("22m") + "b",
       {{1, 1, 'a', 0x09}, {1, 2, 'b', 0x01}},
       1,
       1,
       3},
      {"blink and no blink",
       escape("5;37;40m") + "a" + escape("25m") + "b",
       {{1, 1, 'a', 0x87}, {1, 2, 'b', 0x07}},
       1,
       1,
       3},
      {"reverse and no reverse",
       escape("1;32;41;7m") + "a" + escape("27m") + "b",
       {{1, 1, 'a', 0x2C}, {1, 2, 'b', 0x4A}},
       1,
       1,
       3},
      {"0 and an empty m reset",
       escape("1;31;44m") + "a" + escape("0m") + "b" + escape("35m") + escape("m") + "c",
       {{1, 1, 'a', 0x1C}, {1, 2, 'b', 0x07}, {1, 3, 'c', 0x07}},
       1,
       1,
       4},
      {"39 and 49 the default colours",
       escape("1;31;44m") + escape("39m") + "a" + escape("49m") + "b",
       {{1, 1, 'a', 0x1F}, {1, 2, 'b', 0x0F}},
       1,
       1,
       3},
      {"a value that means nothing leaves the others of its sequence",
       escape("1;31;9;44m") + "a",
       {{1, 1, 'a', 0x1C}},
       1,
       1,
       2},
      {"0x1A after an escape still ends the art",
       "a\x1B\x1A"
       "b",
       {{1, 2, ' ', 0x07}},
       1,
       1,
       2},
      {"other sequences are skipped",
       escape("?7h") + "a" + escape("1J") + escape("6n") + "\x1B=",
       {{1, 1, 'a', 0x07}, {1, 2, ' ', 0x07}},
       1,
       1,
       2},
      {"a narrow width wraps earlier", "abcde", {{1, 4, 'd', 0x07}, {2, 1, 'e', 0x07}}, 2, 2, 2, 4},
  };
  return kCases;
}

class AnsiScreenRules : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiScreenRules, CellsAndCursorAsWorkedOutByHand) {
  const Case& c = GetParam();
  AnsiScreen screen;
  drawAnsi(screen, c.art, c.width);
  for (const Want& want : c.cells) {
    const screen::Cell& cell = ansiCell(screen, want.row - 1, want.column - 1);
    EXPECT_EQ(cell.glyph, want.glyph) << "row " << want.row << " column " << want.column;
    EXPECT_EQ(cell.attribute, want.attribute) << "row " << want.row << " column " << want.column;
  }
  EXPECT_EQ(screen.rows, c.rows);
  EXPECT_EQ(screen.row + 1, c.cursorRow);
  EXPECT_EQ(screen.column + 1, c.cursorColumn);
}

TEST_P(AnsiScreenRules, ConversionShowsTheSameCells) {
  AnsiScreen screen;
  drawAnsi(screen, GetParam().art, GetParam().width);
  RoundTrip trip = roundTrip(screen);
  EXPECT_TRUE(trip.compiled) << trip.source;
  EXPECT_EQ(trip.difference, "") << trip.source;
}

std::string caseName(const ::testing::TestParamInfo<Case>& param) {
  std::string name;
  for (const char* p = param.param.name; *p != 0; ++p) {
    name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, AnsiScreenRules, ::testing::ValuesIn(cases()), caseName);

TEST(AnsiScreenSkipped, EachSequenceNotUnderstoodIsCountedOnce) {
  AnsiScreen screen;
  drawAnsi(screen, escape("?25l") + escape("1J") + escape("2K") +
                       "\x1B"
                       "7" +
                       escape("1;31m") + escape("9;33;8m"));
  EXPECT_EQ(screen.skipped.sequences, 5u);
}

// Past the most rows every line feed scrolls; a clear then leaves no row of what was before.
TEST(AnsiScreenRows, ScrollingPastTheMostRowsAndClearingAfterIt) {
  AnsiScreen screen;
  drawAnsi(screen, "A" + std::string(2000, '\n') + "M" + std::string(3000, '\n') + "B");
  // Lines 0 to 5000 were drawn; the screen shows the last kMaxAnsiRows of them, from 905.
  ASSERT_EQ(kMaxAnsiRows, 4096u);
  EXPECT_EQ(screen.rows, 4096u);
  EXPECT_EQ(screen.row, 4095u);
  EXPECT_EQ(ansiCell(screen, 0, 0).glyph, ' ');
  EXPECT_EQ(ansiCell(screen, 2000 - 905, 0), (screen::Cell{'M', 0x07, 0}));
  EXPECT_EQ(ansiCell(screen, 4095, 0), (screen::Cell{'B', 0x07, 0}));

  drawAnsi(screen, "A" + std::string(5000, '\n') + "B" + escape("2J") + escape("4096;1H") + "C");
  EXPECT_EQ(screen.rows, 4096u);
  for (uint32_t row = 0; row < 4095; ++row) {
    ASSERT_EQ(ansiCell(screen, row, 0), (screen::Cell{' ', 0x07, 0})) << "row " << row;
  }
  EXPECT_EQ(ansiCell(screen, 4095, 0), (screen::Cell{'C', 0x07, 0}));
  EXPECT_EQ(ansiCell(screen, 4095, 1), (screen::Cell{' ', 0x07, 0}));
}

}  // namespace
}  // namespace irtl::ansi
