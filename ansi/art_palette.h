// The colours of art that carries a palette of its own (XBin, ArtWorx, iCE Draw) as the 16 PC
// colours that a display file shows: each colour as its nearest PC colour (pc_colours.h), with
// the colours of a cell that are only near the art's told, for the screen to count.
#pragma once

#include <cstdint>

#include "ansi/pc_colours.h"

namespace irtl::ansi {

struct ArtPalette {
  PcColour colours[16];  // the PC colour that each of the art's 16 colours is shown in
  bool ice;              // bit 7 of an attribute is a bright background, not blinking
};

// The PC's own colours.
ArtPalette pcPalette(bool ice);
// 16 colours of three bytes each, red, green and blue, of 6 bits (0 to 63), as the VGA's
// colour registers take them.
ArtPalette paletteOf6Bits(const uint8_t* rgb, bool ice);
// 64 colours of three such bytes, the EGA's: the art's colour c is the colour that the EGA's
// palette register c chooses by default (0 to 5, 20, 7, and 56 to 63).
ArtPalette paletteOfEgaColours(const uint8_t* rgb, bool ice);

// The PC colours as an attribute: a background of 8 to 15 is bit 7 (shown bright with iCE
// colours), as blinking is.
inline uint8_t attributeOf(uint8_t foreground, uint8_t background, bool blink) {
  return static_cast<uint8_t>(foreground | (background & 0x07) << 4 |
                              (blink || background >= 8 ? 0x80 : 0));
}

// The attribute of the display file for an attribute of the art.
uint8_t pcAttribute(const ArtPalette& palette, uint8_t attribute);
// Which colours of a cell in the art's `attribute` are only near the art's (NearestColours of
// ansi_screen.h).
uint8_t nearestColoursOf(const ArtPalette& palette, uint8_t attribute);

}  // namespace irtl::ansi
