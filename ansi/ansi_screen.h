// The screen that an ANSI art file draws: cells of the screen library's grid, `width` columns,
// growing downward, changed one byte of the art at a time. Each step costs the same at every row
// (the rows are a ring, see screen/cell_rows.h).
//
// The art ends at 0x1A (a SAUCE record may follow it) or at the end of the file. Rows and
// columns are counted from 0 here; the escape sequences count them from 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/cell_rows.h"

namespace irtl::ansi {

inline constexpr uint32_t kDefaultWidth = 80;
// The screen holds at most this many rows; past the last it scrolls.
inline constexpr uint32_t kMaxAnsiRows = 4096;
inline constexpr size_t kMaxParameters = 16;
inline constexpr uint16_t kMaxParameterValue = 9999;

// What the art holds that the screen does not take, by kind.
struct SkippedCounts {
  uint64_t sequences = 0;  // escape sequences that mean nothing here (each counted once)
};

// The cells are the rows of the CellRows, `width` wide.
struct AnsiScreen : screen::CellRows {
  uint32_t row = 0;  // the cursor
  uint32_t column = 0;
  uint32_t savedRow = 0;
  uint32_t savedColumn = 0;
  // The attribute as its parts: colours in the PC numbering (0 to 7).
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool bright = false;
  bool blink = false;
  bool reverse = false;
  bool ended = false;  // 0x1A was met: what follows is no art

  // The escape sequence being read.
  uint8_t state = 0;
  uint16_t parameters[kMaxParameters] = {};
  size_t parameterCount = 0;
  bool plainParameters = true;  // digits and ';' only

  SkippedCounts skipped;
};

// An empty screen of `width` columns (1 and more) with one row.
void startAnsi(AnsiScreen& screen, uint32_t width);
// Takes bytes of the art; returns how many it used (fewer than `size` once 0x1A has ended it).
size_t feedAnsi(AnsiScreen& screen, const uint8_t* bytes, size_t size);
// The attribute that glyphs are written in now.
uint8_t currentAttribute(const AnsiScreen& screen);

inline const screen::Cell& ansiCell(const AnsiScreen& screen, uint32_t row, uint32_t column) {
  return screen::cellAt(screen, row, column);
}

}  // namespace irtl::ansi
