// Any ANSI input: its conversion compiles without a warning, and the display file shows the
// same cells as the art, every glyph and attribute. The first byte picks the width.
#include <cstdlib>
#include <memory>
#include <string>

#include "ansi/cells_for_test.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl::ansi;
  if (size == 0) return 0;
  static constexpr uint32_t kWidths[4] = {80, 80, 40, 132};
  uint32_t width = kWidths[data[0] & 3];
  auto screen = std::make_unique<AnsiScreen>();
  startAnsi(*screen, width);
  feedAnsi(*screen, data + 1, size - 1);
  RoundTrip trip = roundTrip(*screen);
  if (!trip.compiled) std::abort();
  if (!trip.difference.empty()) std::abort();
  return 0;
}
