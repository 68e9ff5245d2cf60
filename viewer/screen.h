// The screen a caller sees: 80 columns of cells, a cursor and the current attribute, changed
// one decoded item of a display file at a time.
//
// Rows are counted from 0 here; the display file counts them from 1 (locate). Without a fixed
// height the screen grows downward as the cursor reaches new rows (up to kMaxRows, after which
// it scrolls); with one it has that many rows from the start and scrolls at the last.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/item.h"

namespace irtl::viewer {

inline constexpr uint32_t kColumns = 80;
inline constexpr uint32_t kMaxRows = 65536;
inline constexpr uint8_t kStartAttribute = 0x07;
inline constexpr uint8_t kClearAttribute = 0x03;
// The legend keeps this many codes; later ones are only counted.
inline constexpr size_t kMaxCodes = 4096;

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

// A command without a glyph: where the cursor stood when it came, and its bytes.
struct CodeMark {
  uint32_t row = 0;
  uint32_t column = 0;
  uint64_t offset = 0;
  display::Item item;
};

struct ViewSettings {
  uint32_t rows = 0;       // 0: the screen grows with the file
  bool showCodes = false;  // mark the cells where commands without a glyph stand
  bool stopAtPause = false;
  // Sample values of the fields, by their code (the byte after 0x06); empty: show the marker.
  std::array<std::string, 256> samples;
};

struct Screen {
  const ViewSettings* settings = nullptr;
  std::vector<Cell> cells;  // rows * kColumns, row by row
  uint32_t rows = 0;
  uint32_t row = 0;  // the cursor
  uint32_t column = 0;
  uint8_t attribute = kStartAttribute;
  uint8_t blankAttribute = kStartAttribute;  // of the rows that are added or scrolled in
  bool stopped = false;                      // a pause was met with stopAtPause
  std::vector<CodeMark> codes;
  uint64_t codesDropped = 0;
};

void startScreen(Screen& screen, const ViewSettings& settings);
// Applies one item of the display file; nothing changes once the screen has stopped.
void applyItem(Screen& screen, const display::Item& item);

inline const Cell& cellAt(const Screen& screen, uint32_t row, uint32_t column) {
  return screen.cells[static_cast<size_t>(row) * kColumns + column];
}

// The name a command goes by: its keyword, or its bytes in hexadecimal ("0F 41").
std::string codeName(const display::Item& item);

}  // namespace irtl::viewer
