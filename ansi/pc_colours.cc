#include "ansi/pc_colours.h"

#include <cstdint>

namespace irtl::ansi {

namespace {

// The levels of each axis of the 256-colour cube.
constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

PcColour pcColourOf(uint8_t red, uint8_t green, uint8_t blue) {
  return screen::nearestPcColour(red, green, blue);
}

PcColour pcColourOfIndex(uint8_t index) {
  if (index < 8) return {screen::kAnsiColourOrder[index], true};
  if (index < 16) return {static_cast<uint8_t>(screen::kAnsiColourOrder[index - 8] + 8), true};
  if (index < 232) {
    uint8_t cube = static_cast<uint8_t>(index - 16);
    return pcColourOf(kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]);
  }
  uint8_t grey = static_cast<uint8_t>(8 + 10 * (index - 232));
  return pcColourOf(grey, grey, grey);
}

}  // namespace irtl::ansi
