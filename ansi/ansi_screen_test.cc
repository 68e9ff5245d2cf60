// The ANSI screen model, rule by rule, on small hand-made art; and each case converted,
// compiled and shown gives the same cells.
#include "ansi/ansi_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ansi/cells_for_test.h"
#include "testkit/checks.h"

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
  uint32_t left = 0;
  Encoding encoding = Encoding::kPc;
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

// The colour forms, each attribute worked out from the VGA palette by hand: the nearest of the
// 16 by squared distance, the lower number of two as near.
const std::vector<Case>& colourCases() {
  static const std::vector<Case> kCases = {
      {"38;5;196 is pure red, nearest to red 4 (7225 against 14450 for lightred)",
       escape("38;5;196m") + "a",
       {{1, 1, 'a', 0x04}},
       1,
       1,
       2},
      {"48;5;21 is pure blue, nearest to blue 1",
       escape("48;5;21m") + "a",
       {{1, 1, 'a', 0x17}},
       1,
       1,
       2},
      {"bold and a 24-bit red in one sequence",
       escape("1;38;2;255;0;0m") + "a",
       {{1, 1, 'a', 0x0C}},
       1,
       1,
       2},
      {"24-bit palette colours are themselves",
       escape("38;2;170;85;0m") + "a" + escape("38;2;255;255;255m") + "b",
       {{1, 1, 'a', 0x06}, {1, 2, 'b', 0x0F}},
       1,
       1,
       3},
      {"a 24-bit bright background is bit 7",
       escape("48;2;255;255;255m") + "a" + escape("48;2;170;170;170m") + "b",
       {{1, 1, 'a', 0xF7}, {1, 2, 'b', 0x77}},
       1,
       1,
       3},
      {"90 to 97 bright foregrounds",
       escape("90m") + "a" + escape("91m") + "b" + escape("96m") + "c" + escape("97m") + "d",
       {{1, 1, 'a', 0x08}, {1, 2, 'b', 0x0C}, {1, 3, 'c', 0x0B}, {1, 4, 'd', 0x0F}},
       1,
       1,
       5},
      {"100 to 107 bright backgrounds as bit 7",
       escape("100m") + "a" + escape("104m") + "b" + escape("107;30m") + "c",
       {{1, 1, 'a', 0x87}, {1, 2, 'b', 0x97}, {1, 3, 'c', 0xF0}},
       1,
       1,
       4},
      {"bold adds 8 to a foreground of 0 to 7 only",
       escape("1;91m") + "a" + escape("22m") + "b" + escape("1;38;5;4m") + "c" +
           escape("38;5;12m") + "d",
       {{1, 1, 'a', 0x0C}, {1, 2, 'b', 0x0C}, {1, 3, 'c', 0x09}, {1, 4, 'd', 0x09}},
       1,
       1,
       5},
      {"indexes 0 to 15 are the ANSI colours and their bright forms",
       escape("38;5;1m") + "a" + escape("38;5;3;48;5;6m") + "b" + escape("38;5;8;48;5;15m") + "c",
       {{1, 1, 'a', 0x04}, {1, 2, 'b', 0x36}, {1, 3, 'c', 0xF8}},
       1,
       1,
       4},
      {"the corners of the cube are black and white",
       escape("38;5;16m") + "a" + escape("38;5;231m") + "b",
       {{1, 1, 'a', 0x00}, {1, 2, 'b', 0x0F}},
       1,
       1,
       3},
      {"cube 208 (255,135,0) is as near to brown as to lightred: brown",
       escape("38;5;208m") + "a",
       {{1, 1, 'a', 0x06}},
       1,
       1,
       2},
      {"the ends and the middle of the greys",
       escape("38;5;232m") + "a" + escape("38;5;255m") + "b" + escape("38;5;244m") + "c" +
           escape("38;5;243m") + "d",
       {{1, 1, 'a', 0x00}, {1, 2, 'b', 0x0F}, {1, 3, 'c', 0x07}, {1, 4, 'd', 0x08}},
       1,
       1,
       5},
      {"a tie goes to the lower number",
       escape("38;2;0;0;85m") + "a" + escape("38;2;0;85;170m") + "b" + escape("48;2;0;85;170m") +
           "c",
       {{1, 1, 'a', 0x00}, {1, 2, 'b', 0x01}, {1, 3, 'c', 0x11}},
       1,
       1,
       4},
      {"a form takes its values with it: no blink from 38;5;5",
       escape("38;5;5m") + "a" + escape("0;38;5;1;5;48;5;4;1m") + "b",
       {{1, 1, 'a', 0x05}, {1, 2, 'b', 0x9C}},
       1,
       1,
       3},
      {"a wrong form ends the sequence's effect there",
       escape("31;38;5m") + "a" + escape("0;32;38;2;1;2m") + "b" + escape("0;38;5;256;44m") + "c" +
           escape("33;38;9;1m") + "d",
       {{1, 1, 'a', 0x04}, {1, 2, 'b', 0x02}, {1, 3, 'c', 0x07}, {1, 4, 'd', 0x06}},
       1,
       1,
       5},
      {"t sets a 24-bit foreground or background",
       escape("1;255;0;0t") + "a" + escape("0;0;0;255t") + "b" + escape("0;85;85;255t") + "c",
       {{1, 1, 'a', 0x04}, {1, 2, 'b', 0x14}, {1, 3, 'c', 0x94}},
       1,
       1,
       4},
      {"t forms that are wrong change nothing",
       escape("1;255;0t") + "a" + escape("2;1;1;1t") + "b" + escape("1;256;0;0t") + "c",
       {{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}, {1, 3, 'c', 0x07}},
       1,
       1,
       4},
      {"reverse swaps bright colours",
       escape("91;44;7m") + "a" + escape("1m") + "b",
       {{1, 1, 'a', 0xC1}, {1, 2, 'b', 0xC9}},
       1,
       1,
       3},
      {"39 and 49 after bright colours",
       escape("97;105m") + escape("39m") + "a" + escape("49m") + "b",
       {{1, 1, 'a', 0xD7}, {1, 2, 'b', 0x07}},
       1,
       1,
       3},
      {"25 keeps a bright background",
       escape("5;104m") + "a" + escape("25m") + "b" + escape("44m") + "c",
       {{1, 1, 'a', 0x97}, {1, 2, 'b', 0x97}, {1, 3, 'c', 0x17}},
       1,
       1,
       4},
  };
  return kCases;
}

// UTF-8 art read as PC glyphs, and the columns a wide screen holds.
const std::vector<Case>& readingCases() {
  constexpr Encoding kUtf8 = Encoding::kUtf8;
  static const std::vector<Case> kCases = {
      {"UTF-8 glyphs become PC glyphs",
       escape("31m") + "\xE2\x96\x88\xE2\x96\x80\xE2\x96\x84 h\xC3\xA9llo",
       {{1, 1, 0xDB, 0x04},
        {1, 2, 0xDF, 0x04},
        {1, 3, 0xDC, 0x04},
        {1, 5, 'h', 0x04},
        {1, 6, 0x82, 0x04},
        {1, 7, 'l', 0x04}},
       1,
       1,
       10,
       kDefaultWidth,
       0,
       kUtf8},
      {"the same bytes read as PC characters",
       "\xE2\x96\x88",
       {{1, 1, 0xE2, 0x07}, {1, 2, 0x96, 0x07}, {1, 3, 0x88, 0x07}},
       1,
       1,
       4},
      {"arrows are glyphs, not the end of the art or an escape",
       "\xE2\x86\x92\xE2\x86\x90x",
       {{1, 1, 0x1A, 0x07}, {1, 2, 0x1B, 0x07}, {1, 3, 'x', 0x07}},
       1,
       1,
       4,
       kDefaultWidth,
       0,
       kUtf8},
      {"a character after ESC is skipped with it, and cuts a sequence short",
       "\x1B\xE2\x96\x88x\x1B[3\xE2\x96\x88y",
       {{1, 1, 'x', 0x07}, {1, 2, 0xDB, 0x07}, {1, 3, 'y', 0x07}},
       1,
       1,
       4,
       kDefaultWidth,
       0,
       kUtf8},
      {"a byte order mark starting the file is no character, elsewhere it has no glyph",
       "\xEF\xBB\xBF"
       "a\xEF\xBB\xBF",
       {{1, 1, 'a', 0x07}, {1, 2, '?', 0x07}},
       1,
       1,
       3,
       kDefaultWidth,
       0,
       kUtf8},
      {"overlong, surrogate and glyphless characters are ?",
       "\xC0\x80\xED\xA0\x80\xF0\x9F\x98\x80",
       {{1, 1, '?', 0x07}, {1, 2, '?', 0x07}, {1, 3, '?', 0x07}, {1, 4, '?', 0x07}},
       1,
       1,
       5,
       kDefaultWidth,
       0,
       kUtf8},
      {"a character cut short is ?, and the byte that cut it is read",
       "\xC3"
       "A\xE2\x96",
       {{1, 1, '?', 0x07}, {1, 2, 'A', 0x07}, {1, 3, '?', 0x07}},
       1,
       1,
       4,
       kDefaultWidth,
       0,
       kUtf8},
      {"a smiling face is a control glyph, a no-break space 0xFF",
       "\xE2\x98\xBA\xC2\xA0",
       {{1, 1, 0x01, 0x07}, {1, 2, 0xFF, 0x07}},
       1,
       1,
       3,
       kDefaultWidth,
       0,
       kUtf8},
      {"the screen holds 80 columns from the left one chosen",
       "0123456789abcdefghij" + std::string(85, '-') + "k",
       {{1, 1, 'a', 0x07}, {1, 10, 'j', 0x07}, {1, 80, '-', 0x07}},
       1,
       1,
       107,
       132,
       10},
      {"wide art wraps at its own width",
       std::string(100, 'x') + "y",
       {{1, 80, 'x', 0x07}, {2, 1, 'y', 0x07}},
       2,
       2,
       2,
       100},
  };
  return kCases;
}

// A case shows as its name where GoogleTest prints the parameter.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class AnsiScreenRules : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiScreenRules, CellsAndCursorAsWorkedOutByHand) {
  const Case& c = GetParam();
  AnsiScreen screen;
  drawAnsi(screen, c.art, c.width, c.left, c.encoding);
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
  const Case& c = GetParam();
  AnsiScreen screen;
  drawAnsi(screen, c.art, c.width, c.left, c.encoding);
  RoundTrip trip = roundTrip(screen);
  EXPECT_TRUE(trip.compiled) << trip.source;
  EXPECT_EQ(trip.difference, "") << trip.source;
}

INSTANTIATE_TEST_SUITE_P(Rules, AnsiScreenRules, ::testing::ValuesIn(cases()),
                         testkit::NameOfCase());
INSTANTIATE_TEST_SUITE_P(Colours, AnsiScreenRules, ::testing::ValuesIn(colourCases()),
                         testkit::NameOfCase());
INSTANTIATE_TEST_SUITE_P(Reading, AnsiScreenRules, ::testing::ValuesIn(readingCases()),
                         testkit::NameOfCase());

// What the display file will not show, counted with the first place of its ANSI bytes.
struct TallyCase {
  const char* name;
  std::string art;
  TallyKind kind;
  uint64_t count;
  uint64_t line;
  uint64_t column;
  uint32_t width = kDefaultWidth;
  uint32_t left = 0;
  Encoding encoding = Encoding::kPc;
};

// A case shows as its name where GoogleTest prints the parameter.
void PrintTo(const TallyCase& c, std::ostream* out) {
  *out << c.name;
}

class AnsiScreenTallies : public ::testing::TestWithParam<TallyCase> {};

TEST_P(AnsiScreenTallies, CountAndFirstPlace) {
  const TallyCase& c = GetParam();
  AnsiScreen screen;
  drawAnsi(screen, c.art, c.width, c.left, c.encoding);
  const Tally& tally = screen.tallies[c.kind];
  EXPECT_EQ(tally.count, c.count);
  EXPECT_EQ(tally.first.line, c.line);
  EXPECT_EQ(tally.first.column, c.column);
}

const std::vector<TallyCase>& tallyCases() {
  constexpr Encoding kUtf8 = Encoding::kUtf8;
  static const std::vector<TallyCase> kCases = {
      {"skipped sequences at their ESC", "ab\r\n  " + escape("?25l") + escape("1J"),
       kSkippedSequences, 2, 2, 3},
      {"control glyphs", "x\n\x01y\x02", kControlGlyphs, 2, 2, 1},
      {"cells past column 80", "\r\n" + std::string(85, 'w'), kCellsOutside, 5, 2, 81, 100},
      {"cells on both sides of the columns held", "abc" + std::string(95, 'w'), kCellsOutside, 18,
       1, 1, 132, 10},
      {"blanks outside the columns held are no loss", std::string(80, 'x') + "   y", kCellsOutside,
       1, 1, 84, 100},
      {"a coloured clear to the end of the row past column 80", escape("44m") + escape("K"),
       kCellsOutside, 20, 1, 6, 100},
      {"a plain clear to the end of the row loses nothing", "x" + escape("K"), kCellsOutside, 0, 1,
       1, 100},
      {"rows drawn before each clear screen",
       "ab" + escape("2J") + "c\r\nd" + escape("2J") + escape("2J"), kRowsCleared, 3, 1, 3},
      {"a clear screen before anything is drawn drops nothing", escape("2J") + "a", kRowsCleared, 0,
       1, 1},
      {"rows wrapped at the last column",
       std::string(85, 'x') + "\r\n" + std::string(80, 'y') + "\r\n", kWraps, 2, 1, 80},
      // A colour of the art's own shown as the nearest of the 16: its glyph's cells counted, a
      // blank's by its background only; a colour that is one of the 16 exactly is no loss.
      {"24-bit colours that are no PC colour", "ab" + escape("38;2;200;150;120m") + "cd",
       kForeignColours, 2, 1, 22},
      {"colours that are PC colours exactly are no loss",
       escape("38;2;170;85;0m") + "a" + escape("48;2;85;85;255m") + "b" + escape("1;0;0;0t") +
           escape("38;5;16m") + "c" + escape("38;5;231m") + "d" + escape("38;5;9m") + "e",
       kForeignColours, 0, 1, 1},
      {"indexes of the cube and the greys that are no PC colour",
       "x" + escape("38;5;208m") + "y" + escape("38;5;16m") + "z" + escape("48;5;232m") + "w",
       kForeignColours, 2, 1, 13},
      {"the t forms",
       escape("1;200;150;120t") + "a" + escape("1;255;255;255t") + escape("0;1;2;3t") + " ",
       kForeignColours, 2, 1, 17},
      {"a blank shows only its background, reversed too",
       escape("38;2;200;150;120m") + " \xFF" + escape("7m") + " ", kForeignColours, 1, 1, 26},
      {"a colour of the 16 ends the loss",
       escape("38;2;1;2;3m") + escape("31m") + "a" + escape("38;2;1;2;3m") + escape("0m") + "b" +
           escape("38;2;1;2;3;39m") + "c",
       kForeignColours, 0, 1, 1},
      {"a clear to the end of the row in a background that is no PC colour",
       "x" + escape("48;2;1;2;200m") + escape("K"), kForeignColours, 79, 1, 17},
      {"only the cells held are counted", escape("38;2;1;2;3m") + std::string(85, 'w'),
       kForeignColours, 80, 1, 14, 100},
      {"characters without a PC glyph", "ab\xE2\x82\xAC", kUnmappedCharacters, 1, 1, 3,
       kDefaultWidth, 0, kUtf8},
      {"bytes that are no UTF-8",
       "a\xFF\xC3"
       "A",
       kNotUtf8, 2, 1, 2, kDefaultWidth, 0, kUtf8},
      {"a character cut short by the end of the art", "\r\nab\xE2\x96", kNotUtf8, 1, 2, 3,
       kDefaultWidth, 0, kUtf8},
  };
  return kCases;
}

INSTANTIATE_TEST_SUITE_P(Places, AnsiScreenTallies, ::testing::ValuesIn(tallyCases()),
                         testkit::NameOfCase());

TEST(AnsiScreenSkipped, EachSequenceNotUnderstoodIsCountedOnce) {
  AnsiScreen screen;
  drawAnsi(screen, escape("?25l") + escape("1J") + escape("2K") +
                       "\x1B"
                       "7" +
                       escape("1;31m") + escape("9;33;8m"));
  EXPECT_EQ(screen.tallies[kSkippedSequences].count, 5u);
}

// Past the most rows every line feed scrolls; a clear then leaves no row of what was before.
TEST(AnsiScreenRows, ScrollingPastTheMostRowsAndClearingAfterIt) {
  AnsiScreen screen;
  drawAnsi(screen, "A" + std::string(20000, '\n') + "M" + std::string(50000, '\n') + "B");
  // Lines 0 to 70000 were drawn; the screen shows the last kMaxAnsiRows of them, from 4465.
  ASSERT_EQ(kMaxAnsiRows, 65536u);
  EXPECT_EQ(screen.rows, 65536u);
  EXPECT_EQ(screen.row, 65535u);
  EXPECT_EQ(ansiCell(screen, 0, 0).glyph, ' ');
  EXPECT_EQ(ansiCell(screen, 20000 - 4465, 0), (screen::Cell{'M', 0x07, 0}));
  EXPECT_EQ(ansiCell(screen, 65535, 0), (screen::Cell{'B', 0x07, 0}));
  // The 65536th line feed, alone on line 65536, was the first to scroll a row off.
  const Tally& scrolled = screen.tallies[kRowsScrolledOff];
  EXPECT_EQ(scrolled.count, 4465u);
  EXPECT_EQ(scrolled.first.line, 65536u);
  EXPECT_EQ(scrolled.first.column, 1u);

  std::string down;
  for (int i = 0; i < 7; ++i) down += escape("9999B");
  drawAnsi(screen, "A" + std::string(70000, '\n') + "B" + escape("2J") + down + "C");
  EXPECT_EQ(screen.rows, 65536u);
  for (uint32_t row = 0; row < 65535; ++row) {
    ASSERT_EQ(ansiCell(screen, row, 0), (screen::Cell{' ', 0x07, 0})) << "row " << row;
  }
  EXPECT_EQ(ansiCell(screen, 65535, 0), (screen::Cell{'C', 0x07, 0}));
  EXPECT_EQ(ansiCell(screen, 65535, 1), (screen::Cell{' ', 0x07, 0}));
  // The clear dropped the 65536 rows on the screen; its ESC follows the B on line 70001.
  const Tally& cleared = screen.tallies[kRowsCleared];
  EXPECT_EQ(cleared.count, 65536u);
  EXPECT_EQ(cleared.first.line, 70001u);
  EXPECT_EQ(cleared.first.column, 2u);
}

}  // namespace
}  // namespace irtl::ansi
