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
#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"
#include "viewer/screen.h"

namespace irtl::ansi::testing {

inline void drawAnsi(AnsiScreen& screen, std::string_view art, uint32_t width = kDefaultWidth) {
  startAnsi(screen, width);
  feedAnsi(screen, reinterpret_cast<const uint8_t*>(art.data()), art.size());
}

// The display file irtc makes of `source`; `compiled` is false when irtc did not complete or
// warned.
inline std::string compileSource(std::string_view source, bool* compiled) {
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(source));
  std::string_view tail = "in.irt out.bin";
  int code = runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  *compiled = code == kExitCompleted && platform.stderrBytes().find("Warning") == std::string::npos;
  const std::string* out = platform.file("out.bin");
  return out != nullptr ? *out : std::string();
}

inline void showDisplay(viewer::Screen& screen, const viewer::ViewSettings& settings,
                        const std::string& display) {
  auto source = std::make_unique<display::ByteSource>();
  display::startSourceOver(*source, reinterpret_cast<const uint8_t*>(display.data()),
                           display.size());
  display::Decoder decoder;
  display::startDecoder(decoder, *source);
  viewer::startScreen(screen, settings);
  display::Item item;
  while (display::nextItem(decoder, item) == display::DecodeResult::kItem) {
    viewer::applyItem(screen, item);
  }
}

// The first cell where the screens differ, as "row R column C: ...", or "" when every cell is
// equal. Rows and columns one screen lacks are blanks in 0x07; the art's cells count as the
// display file can show them (shownGlyph), in the first 80 columns.
inline std::string firstDifference(const AnsiScreen& art, const viewer::Screen& shown) {
  uint32_t rows = std::max(art.rows, shown.rows);
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < viewer::kColumns; ++column) {
      viewer::Cell want;
      if (row < art.rows && column < art.width) {
        want = ansiCell(art, row, column);
        want.glyph = shownGlyph(want.glyph);
      }
      viewer::Cell got;
      if (row < shown.rows) got = viewer::cellAt(shown, row, column);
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
  ConversionCounts counts;
  bool compiled = false;
  std::string difference;
};

inline RoundTrip roundTrip(const AnsiScreen& art, const Sauce& sauce = {}) {
  RoundTrip trip;
  trip.source = convertScreen(art, sauce, "art.ans", trip.counts);
  trip.display = compileSource(trip.source, &trip.compiled);
  viewer::ViewSettings settings;
  auto shown = std::make_unique<viewer::Screen>();
  showDisplay(*shown, settings, trip.display);
  trip.difference = firstDifference(art, *shown);
  return trip;
}

}  // namespace irtl::ansi::testing
