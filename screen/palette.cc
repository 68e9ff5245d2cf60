#include "screen/palette.h"

#include <cstdint>

namespace irtl::screen {

NearestColour nearestPcColour(uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    uint32_t rgb = kPalette[colour];
    int32_t dr = red - static_cast<int32_t>(rgb >> 16);
    int32_t dg = green - static_cast<int32_t>((rgb >> 8) & 0xFF);
    int32_t db = blue - static_cast<int32_t>(rgb & 0xFF);
    int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {  // strictly nearer: a tie keeps the lower number
      best = colour;
      bestDistance = distance;
    }
  }
  return {best, bestDistance == 0};
}

}  // namespace irtl::screen
