// The cells of a screen as rows held in a ring: shared by the display-file screen and the ANSI
// screen. Every step costs the same however long the file is: scrolling moves where the top row
// is held instead of moving cells, and a clear only counts itself: a held row that has not been
// written since the last clear reads as the cleared cell, and is blanked when it is next written.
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

struct CellRows {
  uint32_t width = 0;  // cells in a row
  uint32_t rows = 0;   // rows of the screen; row r is held row (top + r) modulo rows
  uint32_t top = 0;    // 0 until the screen first scrolls
  uint64_t clears = 0;
  Cell cleared;                     // what a row untouched since the last clear shows
  std::vector<Cell> cells;          // held rows, `width` cells each; at least `rows` of them
  std::vector<uint64_t> rowClears;  // the clears each held row has seen
};

// No rows yet.
inline void startRows(CellRows& grid, uint32_t width) {
  grid.width = width;
  grid.rows = grid.top = 0;
  grid.clears = 0;
  grid.cleared = Cell{};
  grid.cells.clear();
  grid.rowClears.clear();
}

inline uint32_t heldRow(const CellRows& grid, uint32_t row) {
  uint32_t held = grid.top + row;
  return held < grid.rows ? held : held - grid.rows;
}

inline const Cell& cellAt(const CellRows& grid, uint32_t row, uint32_t column) {
  uint32_t held = heldRow(grid, row);
  if (grid.rowClears[held] != grid.clears) return grid.cleared;
  return grid.cells[static_cast<size_t>(held) * grid.width + column];
}

// The cells of `row` (below `rows`), ready to be written.
inline Cell* writableRow(CellRows& grid, uint32_t row) {
  uint32_t held = heldRow(grid, row);
  Cell* cells = grid.cells.data() + static_cast<size_t>(held) * grid.width;
  if (grid.rowClears[held] != grid.clears) {
    std::fill(cells, cells + grid.width, grid.cleared);
    grid.rowClears[held] = grid.clears;
  }
  return cells;
}

// Makes row `row` exist (the screen grows to it; it must not have scrolled). Rows held from
// before the last clear read as cleared rows; rows never held before are `blank`.
inline void reachRow(CellRows& grid, uint32_t row, Cell blank) {
  if (row < grid.rows) return;
  if (row >= grid.rowClears.size()) {
    grid.cells.resize(static_cast<size_t>(row + 1) * grid.width, blank);
    grid.rowClears.resize(row + 1, grid.clears);
  }
  grid.rows = row + 1;
}

// The top row goes; its held row comes back as the new bottom row, `blank`.
inline void scrollRows(CellRows& grid, Cell blank) {
  uint32_t held = grid.top;
  grid.top = grid.top + 1 == grid.rows ? 0 : grid.top + 1;
  Cell* cells = grid.cells.data() + static_cast<size_t>(held) * grid.width;
  std::fill(cells, cells + grid.width, blank);
  grid.rowClears[held] = grid.clears;
}

// Every row reads as `cleared` from now on; the screen keeps `rows` rows (1 and more, no more
// than it has).
inline void clearRows(CellRows& grid, uint32_t rows, Cell cleared) {
  ++grid.clears;
  grid.cleared = cleared;
  grid.top = 0;
  grid.rows = rows;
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
