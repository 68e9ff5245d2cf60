#include "picture/loader_text.h"

#include <string>
#include <string_view>

#include "screen/ansi_art.h"
#include "screen/render.h"

namespace irtl::picture {

namespace {

// Where the loader puts the next character. After the last column it goes to the next row
// when the next byte comes, whatever that byte is, so the cursor is taken to be there at once.
struct Cursor {
  uint32_t row = 0;
  uint32_t column = 0;
};

void append(std::vector<uint8_t>& text, std::string_view bytes) {
  text.insert(text.end(), bytes.begin(), bytes.end());
}

void moveTo(std::vector<uint8_t>& text, Cursor& cursor, uint32_t row, uint32_t column) {
  if (row > cursor.row) {
    text.insert(text.end(), row - cursor.row, '\n');
    cursor = {row, 0};
  }
  if (column > cursor.column) {
    append(text, "\x1b[" + std::to_string(column - cursor.column) + "C");
    cursor.column = column;
  }
}

// A cell as the loader is to draw it, in the loader's attribute (with its iCE colours, bit 7
// is a bright background): a glyph that shows only one colour (a glyph in its background
// colour, and a glyph that the font draws without a pixel or with every pixel) becomes a blank
// on that colour, which
// the library draws in half the time. The foreground of a blank is `current`'s, so that it
// needs no escape.
struct Drawing {
  uint8_t glyph;
  uint8_t attribute;
};

Drawing drawingOf(const screen::Cell& cell, bool ice, const GlyphShapes& shapes, uint8_t current) {
  screen::CellColours colours = screen::coloursOf(cell.attribute, ice);
  uint8_t glyph = cell.glyph;
  uint8_t background = colours.background;
  bool full = (glyph == screen::kFullBlock && shapes.fullDB) || (glyph == 0x00 && shapes.fullNul);
  bool blank =
      glyph == ' ' || (glyph == 0x00 && shapes.blankNul) || (glyph == 0xFF && shapes.blankFF);
  if (full) background = colours.foreground;
  if (full || blank || colours.foreground == colours.background) {
    return {' ', static_cast<uint8_t>(background << 4 | (current & 0x0F))};
  }
  return {glyph, static_cast<uint8_t>(background << 4 | colours.foreground)};
}

}  // namespace

bool loaderText(const screen::Screen& shown, uint32_t rows, bool ice, const GlyphShapes& shapes,
                std::vector<uint8_t>& text) {
  text.clear();
  uint8_t attribute = screen::kStartAttribute;  // the loader's look before any escape
  Cursor cursor;
  bool drawnOnLastRow = false;
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < screen::kColumns; ++column) {
      Drawing drawing = drawingOf(screen::cellAt(shown, row, column), ice, shapes, attribute);
      if (drawing.glyph == ' ' && (drawing.attribute & 0xF0) == 0) continue;  // black
      if (screen::hiddenInAnsiArt(drawing.glyph)) return false;
      moveTo(text, cursor, row, column);
      if (drawing.attribute != attribute) {
        append(text, screen::attributeChange(attribute, drawing.attribute));
        attribute = drawing.attribute;
      }
      text.push_back(drawing.glyph);
      cursor.column = column + 1;
      if (cursor.column == screen::kColumns) cursor = {row + 1, 0};
      drawnOnLastRow = row + 1 == rows;
    }
  }
  if (rows != 0 && !drawnOnLastRow) {
    moveTo(text, cursor, rows - 1, 0);
    if ((attribute & 0xF0) != 0) {
      append(text, screen::attributeChange(attribute, screen::kStartAttribute));
    }
    text.push_back(' ');
  }
  return true;
}

}  // namespace irtl::picture
