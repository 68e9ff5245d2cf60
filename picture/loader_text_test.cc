// The ANSI text the library's ANSI loader draws a screen from, worked out by hand from the rules
// the loader reads it by: only what shows more than black, stepped to with line feeds and
// ESC [ n C, a last row reached however empty it is.
#include "picture/loader_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace irtl::picture {
namespace {

struct Written {
  uint32_t row;
  uint32_t column;
  uint8_t glyph;
  uint8_t attribute;
};

std::string textOf(uint32_t rows, const std::vector<Written>& cells, bool ice, bool* taken,
                   const GlyphShapes& shapes = kPcShapes) {
  screen::ViewSettings settings;
  screen::Screen shown;
  screen::startScreenOfRows(shown, settings, rows);
  for (const Written& cell : cells) {
    screen::Cell& target = screen::writableRow(shown, cell.row)[cell.column];
    target.glyph = cell.glyph;
    target.attribute = cell.attribute;
  }
  std::vector<uint8_t> text;
  *taken = loaderText(shown, rows, ice, shapes, text);
  return std::string(text.begin(), text.end());
}

TEST(LoaderText, OnlyWhatShowsMoreThanBlack) {
  struct Case {
    const char* name;
    uint32_t rows;
    std::vector<Written> cells;
    bool ice;
    std::string text;
  };
  const Case cases[] = {
      // Yellow on blue from gray on black: bright, the foreground (brown is 33), the
      // background. A full block in red is a blank on red, keeping the foreground it has; the
      // empty last row gets a blank on black, after a reset.
      {"a glyph, a full block, an empty last row",
       2,
       {{0, 0, 'A', 0x1E}, {0, 5, 0xDB, 0x04}},
       false,
       "\x1b[1;33;44mA\x1b[4C\x1b[41m \n\x1b[0m "},
      // A row to its last column goes on by itself: no line feed before the next row's cell.
      {"a full row wraps", 2, {{0, 79, 'x', 0x07}, {1, 0, 'y', 0x07}}, false, "\x1b[79Cxy"},
      // Blanks on black, whatever their glyph and foreground, are stepped over; a blank on a
      // colour is drawn; rows between are line feeds.
      {"blanks",
       4,
       {{0, 1, ' ', 0x0F}, {0, 2, 0x00, 0x07}, {0, 3, 0xFF, 0x0C}, {2, 2, ' ', 0x20}},
       false,
       "\n\n\x1b[2C\x1b[42m \n\x1b[40m "},
      // Bit 7: without ice the glyph steadies on its background (a blank on black is then
      // stepped over); with ice it is a bright background, ESC [ 5 m to the loader, which
      // keeps it when the background changes.
      {"bit 7 without ice", 1, {{0, 0, 'B', 0x9F}, {0, 1, ' ', 0x80}}, false, "\x1b[1;44mB"},
      {"bit 7 with ice", 1, {{0, 0, 'B', 0x9F}, {0, 1, ' ', 0x80}}, true, "\x1b[1;5;44mB\x1b[40m "},
      // A glyph in its background colour shows only that colour: a blank, here on black.
      {"a glyph in its background colour",
       1,
       {{0, 0, 'C', 0x44}, {0, 1, 'D', 0x00}},
       false,
       "\x1b[41m "},
      // A glyph that moves the cursor in ANSI text is drawn as a blank when it shows only its
      // background.
      {"a line feed glyph in its background colour",
       1,
       {{0, 3, '\n', 0x11}},
       false,
       "\x1b[3C\x1b[44m "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool taken = false;
    EXPECT_EQ(textOf(c.rows, c.cells, c.ice, &taken), c.text);
    EXPECT_TRUE(taken);
  }
}

// The Amiga fonts draw letters at 0xFF and 0xDB: only the blanks and a glyph in its background
// colour are blanks there. One code page's font fills 0x00 as the full block.
TEST(LoaderText, TheGlyphsOfOtherFonts) {
  const std::vector<Written> cells = {
      {0, 0, 0xDB, 0x04}, {0, 1, 0xFF, 0x07}, {0, 2, ' ', 0x0C}, {0, 3, 'Q', 0x22}};
  bool taken = false;
  EXPECT_EQ(textOf(1, cells, false, &taken, kAmigaShapes),
            "\x1b[31m\xDB\x1b[37m\xFF\x1b[1C\x1b[42m ");
  EXPECT_EQ(textOf(1, cells, false, &taken), "\x1b[41m \x1b[2C\x1b[42m ");
  EXPECT_EQ(textOf(1, {{0, 2, 0x00, 0x05}}, false, &taken, kFullNulShapes), "\x1b[2C\x1b[45m ");
}

// Only the rows asked for are drawn: the last of them is reached however empty it is.
TEST(LoaderText, TheRowsOfThePicture) {
  screen::ViewSettings settings;
  screen::Screen shown;
  screen::startScreenOfRows(shown, settings, 5);
  screen::writableRow(shown, 0)[0] = {'A', 0x07, 0};
  screen::writableRow(shown, 4)[0] = {'E', 0x07, 0};
  std::vector<uint8_t> text;
  ASSERT_TRUE(loaderText(shown, 3, false, kPcShapes, text));
  EXPECT_EQ(std::string(text.begin(), text.end()), "A\n\n ");
}

TEST(LoaderText, GlyphsThatAnsiTextCannotHoldAreRefused) {
  for (uint8_t glyph :
       {uint8_t{'\t'}, uint8_t{'\n'}, uint8_t{'\r'}, uint8_t{0x1A}, uint8_t{0x1B}}) {
    SCOPED_TRACE(int{glyph});
    bool taken = true;
    textOf(2, {{1, 4, glyph, 0x07}}, false, &taken);
    EXPECT_FALSE(taken);
  }
}

}  // namespace
}  // namespace irtl::picture
