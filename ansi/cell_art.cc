#include "ansi/cell_art.h"

#include <algorithm>

#include "ansi/pc_font.h"

namespace irtl::ansi {

namespace {

// The cursor on the cell numbered `cell`, for the place of a count.
void standOn(CellArt& art, uint64_t cell) {
  art.screen->row = static_cast<uint32_t>(std::min<uint64_t>(cell / art.width, UINT32_MAX));
  art.screen->column = static_cast<uint32_t>(cell % art.width);
}

}  // namespace

void startCellArt(CellArt& art, AnsiScreen& screen, uint32_t width, const ArtOptions& options,
                  ArtRead& read) {
  art.screen = &screen;
  art.width = std::max<uint32_t>(width, 1);
  startAnsi(screen, art.width, options.left);
  screen.cellPlaces = true;
  read.widthGiven = true;
}

void setCellRows(CellArt& art, uint64_t rows) {
  art.bounded = true;
  art.cells = rows * art.width;
  if (rows > 0)
    moveArtCursor(*art.screen, static_cast<uint32_t>(std::min<uint64_t>(rows, kMaxAnsiRows) - 1),
                  0);
}

void putCell(CellArt& art, uint8_t glyph, uint8_t attribute) {
  uint64_t cell = art.next++;
  if (art.bounded && cell >= art.cells) {
    if (!screen::isStartBlank(screen::Cell{glyph, attribute})) {
      standOn(art, cell);
      countAtCell(*art.screen, kCellsPastEnd);
    }
    return;
  }
  uint64_t row = cell / art.width;
  uint32_t column = static_cast<uint32_t>(cell % art.width);
  uint32_t shownRow = static_cast<uint32_t>(std::min<uint64_t>(row, UINT32_MAX));
  if (!putArtCell(*art.screen, shownRow, column, glyph, pcAttribute(art.palette, attribute),
                  nearestColoursOf(art.palette, attribute))) {
    return;
  }
  if (art.ownFont) {
    unsigned index = art.font512 && (attribute & 0x08) != 0 ? 256u + glyph : glyph;
    if (art.unlike[index]) countAtCell(*art.screen, kForeignGlyphs);
  }
}

bool takeFont(CellArt& art, const uint8_t* font, size_t height, size_t glyphs) {
  markGlyphsUnlikePc(font, height, glyphs, art.unlike);
  art.ownFont = true;
  art.font512 = glyphs == 512;
  return std::any_of(art.unlike, art.unlike + glyphs, [](bool unlike) { return unlike; });
}

void endCellArt(CellArt& art, bool pairCutShort) {
  uint64_t missing = art.cells > art.next ? art.cells - art.next : 0;
  if (pairCutShort && missing == 0) missing = 1;
  if (missing == 0) return;
  standOn(art, art.next);
  countAtCell(*art.screen, kCellsCutShort, missing);
}

}  // namespace irtl::ansi
