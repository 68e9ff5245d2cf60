// The 16 colours of the PC, how the terminal's colour escapes number them, and which of them
// stands nearest to any 24-bit colour.
#pragma once

#include <cstdint>

namespace irtl::screen {

// The 16 PC colours (0 to 15, bit 3 bright) as 0xRRGGBB.
inline constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The escapes' eight colours (black, red, green, yellow, blue, magenta, cyan, white) as PC
// colour numbers. The two orders differ only in bits 0 and 2 swapped, so the same table also
// gives the escape's number of a PC colour.
inline constexpr uint8_t kAnsiColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct NearestColour {
  uint8_t pc = 0;     // 0 to 15
  bool exact = true;  // the colour is this PC colour, not a colour near it
};

// The PC colour nearest to a 24-bit colour in the palette, by squared distance in RGB; of two
// as near, the lower number.
NearestColour nearestPcColour(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace irtl::screen
