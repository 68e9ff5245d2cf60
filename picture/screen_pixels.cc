#include "picture/screen_pixels.h"

#include <array>
#include <string>

#include "screen/palette.h"

namespace irtl::picture {

namespace {

constexpr uint8_t kNoColour = 0xFF;

// Each component of a PC colour is 0x00, 0x55, 0xAA or 0xFF: a colour is found by the three
// quarters, and only where it is exactly one of the 16.
uint8_t quarterKey(uint32_t rgb) {
  return static_cast<uint8_t>(((rgb >> 16 & 0xFF) / 0x55) << 4 | ((rgb >> 8 & 0xFF) / 0x55) << 2 |
                              (rgb & 0xFF) / 0x55);
}

const std::array<uint8_t, 64>& colourNumbers() {
  static const std::array<uint8_t, 64> numbers = [] {
    std::array<uint8_t, 64> table;
    table.fill(kNoColour);
    for (uint8_t i = 0; i < 16; ++i) table[quarterKey(screen::kPalette[i])] = i;
    return table;
  }();
  return numbers;
}

}  // namespace

Drawn drawPixels(const AnsiloveLibrary& library, Uncompress uncompress, const screen::Screen& shown,
                 const DrawingOptions& options, ScreenPixels& out) {
  screen::StringSink png;
  Drawn drawn = drawScreen(library, shown, options, png);
  if (drawn != Drawn::kDrawn) return drawn;
  PngImage image;
  std::string why;
  if (!readPngPixels(png.text, uncompress, image, why)) return Drawn::kFailed;
  const std::array<uint8_t, 64>& numbers = colourNumbers();
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t at = 0; at < out.pixels.size(); ++at) {
    uint32_t rgb = (uint32_t{image.rgb[3 * at]} << 16) | (uint32_t{image.rgb[3 * at + 1]} << 8) |
                   image.rgb[3 * at + 2];
    uint8_t number = numbers[quarterKey(rgb)];
    if (number == kNoColour || screen::kPalette[number] != rgb) return Drawn::kFailed;
    out.pixels[at] = number;
  }
  return Drawn::kDrawn;
}

}  // namespace irtl::picture
