#include "ansi/art_palette.h"

#include "ansi/ansi_screen.h"

namespace irtl::ansi {

namespace {

// The EGA's palette registers by default: which of its 64 colours each of the 16 shows.
constexpr uint8_t kEgaRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A colour register's 6 bits as 8, the top bits repeated below (63 is 255, 42 is 170).
uint8_t eightBits(uint8_t sixBits) {
  uint8_t value = sixBits & 0x3F;
  return static_cast<uint8_t>(value << 2 | value >> 4);
}

PcColour colourOf6Bits(const uint8_t* rgb) {
  return pcColourOf(eightBits(rgb[0]), eightBits(rgb[1]), eightBits(rgb[2]));
}

// The background's and the foreground's colour of the art, and whether it blinks.
struct Parts {
  uint8_t foreground;
  uint8_t background;
  bool blink;
};
Parts partsOf(const ArtPalette& palette, uint8_t attribute) {
  if (palette.ice)
    return {static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>(attribute >> 4), false};
  return {static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>((attribute >> 4) & 0x07),
          (attribute & 0x80) != 0};
}

}  // namespace

ArtPalette pcPalette(bool ice) {
  ArtPalette palette;
  for (uint8_t colour = 0; colour < 16; ++colour) palette.colours[colour] = {colour, true};
  palette.ice = ice;
  return palette;
}

ArtPalette paletteOf6Bits(const uint8_t* rgb, bool ice) {
  ArtPalette palette;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    palette.colours[colour] = colourOf6Bits(rgb + 3 * colour);
  }
  palette.ice = ice;
  return palette;
}

ArtPalette paletteOfEgaColours(const uint8_t* rgb, bool ice) {
  ArtPalette palette;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    palette.colours[colour] = colourOf6Bits(rgb + 3 * kEgaRegisters[colour]);
  }
  palette.ice = ice;
  return palette;
}

uint8_t pcAttribute(const ArtPalette& palette, uint8_t attribute) {
  Parts parts = partsOf(palette, attribute);
  return attributeOf(palette.colours[parts.foreground].pc, palette.colours[parts.background].pc,
                     parts.blink);
}

uint8_t nearestColoursOf(const ArtPalette& palette, uint8_t attribute) {
  Parts parts = partsOf(palette, attribute);
  return nearestColours(palette.colours[parts.foreground], palette.colours[parts.background]);
}

}  // namespace irtl::ansi
