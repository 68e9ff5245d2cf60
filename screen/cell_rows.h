// The cells of a screen as rows held in a ring: shared by the display-file screen and the ANSI
// screen. Every step costs the same however long the file is: scrolling moves where the top row
// is held instead of moving cells, and a clear only counts itself: a held row that has not been
// written since the last clear reads as the cleared cell, and is blanked when it is next written.
// The rows written are noted, so that a copy kept of the screen (a page found at a pause) is
// brought up to date by copying those rows alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace irtl::screen {

inline constexpr uint8_t kStartAttribute = 0x07;

// Cell styles, as bits.
inline constexpr uint8_t kFieldMarker = 0x01;  // in a field's «name» marker
inline constexpr uint8_t kSampleValue = 0x02;  // in a sample value given for a field
inline constexpr uint8_t kCodeMark = 0x04;     // a command without a glyph stood here

struct Cell {
  uint8_t glyph = ' ';
  uint8_t attribute = kStartAttribute;
  uint8_t style = 0;
  bool operator==(const Cell&) const = default;
};

// A blank in `attribute`, without a style.
inline Cell blankCell(uint8_t attribute) {
  Cell blank;
  blank.attribute = attribute;
  return blank;
}

// A blank in the start attribute, as a cell nothing was written to shows (its style aside).
inline bool isStartBlank(const Cell& cell) {
  return cell.glyph == ' ' && cell.attribute == kStartAttribute;
}

// Bits 4 to 7 of the attribute are 0: the background is black, with bit 7 blinking or bright.
inline bool hasBlackBackground(uint8_t attribute) {
  return (attribute & 0xF0) == 0;
}

// A glyph the PC font draws without a pixel: 0x00, the blank and 0xFF.
inline bool isBlankGlyph(uint8_t glyph) {
  return glyph == ' ' || glyph == 0x00 || glyph == 0xFF;
}

// The glyph the PC font fills its whole cell with: the full block.
inline constexpr uint8_t kFullBlock = 0xDB;

// A cell that shows only black (its style aside): a blank glyph on a black background, where
// with `ice` bit 7 is part of the background.
inline bool isBlankOnBlack(const Cell& cell, bool ice) {
  return isBlankGlyph(cell.glyph) && (cell.attribute & (ice ? 0xF0 : 0x70)) == 0;
}

// Each held row carries the stamp of its last write. The stamp goes up at each clear, so that a
// row stamped before the last clear reads as cleared, and at each followRows, so that the first
// write to a row after it lists the row for the next one.
struct CellRows {
  uint32_t width = 0;  // cells in a row
  uint32_t rows = 0;   // rows of the screen; row r is held row (top + r) modulo rows
  uint32_t top = 0;    // 0 until the screen first scrolls
  uint64_t clears = 0;
  Cell cleared;                     // what a row untouched since the last clear shows
  std::vector<Cell> cells;          // held rows, `width` cells each; at least `rows` of them
  std::vector<uint64_t> rowStamps;  // the stamp of each held row's last write
  uint64_t stamp = 0;               // of the writes now
  uint64_t clearStamp = 0;          // the stamp the last clear began
  // The held rows written since the last followRows, the first `listed` of `writtenRows`
  // (which has a place for each held row). A row cleared and written again between two of them
  // may be listed more than once; when the places run out, every row counts as written.
  std::vector<uint32_t> writtenRows;
  uint32_t listed = 0;
  bool allWritten = false;
  // The rows down to the last one a character was written on since the last clear (0: none),
  // where the pictures of the screen end, as ANSI art renderers end theirs.
  uint32_t drawnRows = 0;
};

// A character was written on `row`.
inline void noteDrawn(CellRows& grid, uint32_t row) {
  grid.drawnRows = std::max(grid.drawnRows, row + 1);
}

// The held row `held` is written now.
inline void stampRow(CellRows& grid, uint32_t held) {
  grid.rowStamps[held] = grid.stamp;
  if (grid.listed < grid.writtenRows.size()) {
    grid.writtenRows[grid.listed++] = held;
  } else {
    grid.allWritten = true;
  }
}

// No rows yet.
inline void startRows(CellRows& grid, uint32_t width) {
  grid.width = width;
  grid.rows = grid.top = 0;
  grid.clears = 0;
  grid.cleared = Cell{};
  grid.cells.clear();
  grid.rowStamps.clear();
  grid.stamp = grid.clearStamp = 0;
  grid.writtenRows.clear();
  grid.listed = 0;
  grid.allWritten = false;
  grid.drawnRows = 0;
}

inline uint32_t heldRow(const CellRows& grid, uint32_t row) {
  uint32_t held = grid.top + row;
  return held < grid.rows ? held : held - grid.rows;
}

inline const Cell& cellAt(const CellRows& grid, uint32_t row, uint32_t column) {
  uint32_t held = heldRow(grid, row);
  if (grid.rowStamps[held] < grid.clearStamp) return grid.cleared;
  return grid.cells[static_cast<size_t>(held) * grid.width + column];
}

// The cells of `row` (below `rows`), ready to be written.
inline Cell* writableRow(CellRows& grid, uint32_t row) {
  uint32_t held = heldRow(grid, row);
  Cell* cells = grid.cells.data() + static_cast<size_t>(held) * grid.width;
  if (grid.rowStamps[held] != grid.stamp) [[unlikely]] {
    if (grid.rowStamps[held] < grid.clearStamp) std::fill(cells, cells + grid.width, grid.cleared);
    stampRow(grid, held);
  }
  return cells;
}

// Makes row `row` exist (the screen grows to it; it must not have scrolled). Rows held from
// before the last clear read as cleared rows; rows never held before are `blank`.
inline void reachRow(CellRows& grid, uint32_t row, Cell blank) {
  if (row < grid.rows) return;
  if (row >= grid.rowStamps.size()) {
    uint32_t held = static_cast<uint32_t>(grid.rowStamps.size());
    grid.cells.resize(static_cast<size_t>(row + 1) * grid.width, blank);
    grid.rowStamps.resize(row + 1);
    grid.writtenRows.resize(row + 1);
    for (; held <= row; ++held) stampRow(grid, held);
  }
  grid.rows = row + 1;
}

// The top row goes; its held row comes back as the new bottom row, `blank`.
inline void scrollRows(CellRows& grid, Cell blank) {
  uint32_t held = grid.top;
  grid.top = grid.top + 1 == grid.rows ? 0 : grid.top + 1;
  Cell* cells = grid.cells.data() + static_cast<size_t>(held) * grid.width;
  std::fill(cells, cells + grid.width, blank);
  stampRow(grid, held);
  if (grid.drawnRows > 0) --grid.drawnRows;
}

// Every row reads as `cleared` from now on; the screen keeps `rows` rows (1 and more, no more
// than it has).
inline void clearRows(CellRows& grid, uint32_t rows, Cell cleared) {
  ++grid.clears;
  grid.clearStamp = ++grid.stamp;
  grid.cleared = cleared;
  grid.top = 0;
  grid.rows = rows;
  grid.drawnRows = 0;
}

// Makes `copy` hold what `grid` holds. A copy that only ever took what it holds from this grid
// (`again`) takes just the rows written since it last did, so that keeping it up to date costs
// what was written, not the whole screen each time; any other copy takes every row.
inline void followRows(CellRows& copy, CellRows& grid, bool again) {
  copy.width = grid.width;
  copy.rows = grid.rows;
  copy.top = grid.top;
  copy.clears = grid.clears;
  copy.cleared = grid.cleared;
  copy.stamp = grid.stamp;
  copy.clearStamp = grid.clearStamp;
  copy.drawnRows = grid.drawnRows;
  if (again && !grid.allWritten) {
    copy.cells.resize(grid.cells.size());
    copy.rowStamps.resize(grid.rowStamps.size());
    for (uint32_t i = 0; i < grid.listed; ++i) {
      uint32_t held = grid.writtenRows[i];
      size_t first = static_cast<size_t>(held) * grid.width;
      std::copy_n(grid.cells.begin() + static_cast<ptrdiff_t>(first), grid.width,
                  copy.cells.begin() + static_cast<ptrdiff_t>(first));
      copy.rowStamps[held] = grid.rowStamps[held];
    }
  } else {
    copy.cells = grid.cells;
    copy.rowStamps = grid.rowStamps;
  }
  grid.listed = 0;
  grid.allWritten = false;
  ++grid.stamp;
}

// True when both have the same rows of the same cells.
inline bool sameCells(const CellRows& a, const CellRows& b) {
  if (a.width != b.width || a.rows != b.rows) return false;
  for (uint32_t row = 0; row < a.rows; ++row) {
    for (uint32_t column = 0; column < a.width; ++column) {
      if (!(cellAt(a, row, column) == cellAt(b, row, column))) return false;
    }
  }
  return true;
}

}  // namespace irtl::screen
