#include "ansi/pc_colours.h"

namespace irtl::ansi {

namespace {

struct Rgb {
  int32_t red;
  int32_t green;
  int32_t blue;
};

// The VGA palette, by PC colour number.
constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The levels of each axis of the 256-colour cube.
constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

uint8_t nearestPcColour(uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    int32_t dr = red - kPalette[colour].red;
    int32_t dg = green - kPalette[colour].green;
    int32_t db = blue - kPalette[colour].blue;
    int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {  // strictly nearer: a tie keeps the lower number
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

uint8_t pcColourOfIndex(uint8_t index) {
  if (index < 8) return kAnsiToPc[index];
  if (index < 16) return static_cast<uint8_t>(kAnsiToPc[index - 8] + 8);
  if (index < 232) {
    uint8_t cube = static_cast<uint8_t>(index - 16);
    return nearestPcColour(kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6],
                           kCubeLevels[cube % 6]);
  }
  uint8_t grey = static_cast<uint8_t>(8 + 10 * (index - 232));
  return nearestPcColour(grey, grey, grey);
}

}  // namespace irtl::ansi
