// Shared by the tests and the fuzzer: an ANSI file drawn on the ANSI screen, its conversion
// compiled in memory by irtc and shown on the display-file screen, and the two compared cell by
// cell (glyph and attribute).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/sauce.h"
#include "ansi/source_writer.h"
#include "screen/screen.h"
#include "testkit/in_memory.h"

namespace irtl::ansi {

inline void drawAnsi(AnsiScreen& screen, std::string_view art, uint32_t width = kDefaultWidth,
                     uint32_t left = 0, Encoding encoding = Encoding::kPc) {
  startAnsi(screen, width, left, encoding);
  feedAnsi(screen, reinterpret_cast<const uint8_t*>(art.data()), art.size());
  finishAnsi(screen);
}

// The first cell where the screens differ, as "row R column C: ...", or "" when every cell is
// equal. Rows and columns one screen lacks are blanks in 0x07; the art's cells count as the
// display file can show them (shownGlyph), in the columns the screen holds.
inline std::string firstDifference(const AnsiScreen& art, const screen::Screen& shown) {
  uint32_t rows = std::max(art.rows, shown.rows);
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < screen::kColumns; ++column) {
      screen::Cell want;
      if (row < art.rows && column < art.width) {
        want = ansiCell(art, row, column);
        want.glyph = shownGlyph(want.glyph);
      }
      screen::Cell got;
      if (row < shown.rows) got = screen::cellAt(shown, row, column);
      if (want.glyph != got.glyph || want.attribute != got.attribute) {
        return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
               ": art " + std::to_string(want.glyph) + "/" + std::to_string(want.attribute) +
               ", display file " + std::to_string(got.glyph) + "/" + std::to_string(got.attribute);
      }
    }
  }
  return {};
}

// The art converted, compiled and shown; what differs ("" when nothing), or why it failed.
struct RoundTrip {
  std::string source;
  std::string display;
  bool compiled = false;
  std::string difference;
};

inline RoundTrip roundTrip(const AnsiScreen& art, const Sauce& sauce = {}) {
  RoundTrip trip;
  trip.source = convertScreen(art, sauce, "art.ans");
  testkit::Compiled compiled = testkit::compileInMemory(trip.source);
  trip.display = compiled.display;
  trip.compiled = compiled.exitCode == 0 && !compiled.warned;
  screen::ViewSettings settings;
  auto shown = std::make_unique<screen::Screen>();
  testkit::showDisplay(*shown, settings, trip.display);
  trip.difference = firstDifference(art, *shown);
  return trip;
}

}  // namespace irtl::ansi
