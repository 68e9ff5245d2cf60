// The fonts libansilove draws pictures in, by the names its ansilove program gives them, and by
// the font names of SAUCE records; and how a picture is to be drawn: its font, 8 or 9 pixels a
// column, the DOS aspect ratio, a scale, bit 7 as a bright background.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "picture/ansilove_numbers.h"

namespace irtl::picture {

// The font's number for the library (ANSILOVE_FONT_...); 0 where the library the tools are
// built with has no such font.
using FontNumber = uint8_t;

// Which of the glyphs that draw only one colour in the PC font do so in a font: 0x00 and 0xFF
// without a pixel, 0xDB (and in one font 0x00) with every pixel. The blank has no pixel in
// every font. The Amiga fonts draw letters at 0xDB and 0xFF.
struct GlyphShapes {
  bool blankNul = true;
  bool blankFF = true;
  bool fullDB = true;
  bool fullNul = false;
};
inline constexpr GlyphShapes kPcShapes;
inline constexpr GlyphShapes kAmigaShapes = {true, false, false, false};
inline constexpr GlyphShapes kFullNulShapes = {false, true, true, true};

struct PictureFont {
  std::string_view name;  // as --font takes it: "80x25", "cp850", "topaz+"
  FontNumber number;
  uint8_t rowHeight;  // pixels
  GlyphShapes shapes;
};

inline constexpr PictureFont kDefaultFont = {"80x25", ANSILOVE_FONT_CP437, 16, kPcShapes};

// Every font, in the order ansilove lists them.
std::span<const PictureFont> pictureFonts();
// The font of that name, or null.
const PictureFont* fontNamed(std::string_view name);
// The font's entry by its number (the default font for a number of none).
const PictureFont& fontOf(FontNumber number);
// Every name, comma-separated, in the order ansilove lists them.
std::string fontNames();

// The font a SAUCE record's font name asks for ("IBM VGA50", "IBM VGA 850", "Amiga Topaz 2+"),
// or null for a name that names none of them (or none at all).
const PictureFont* fontOfSauceName(std::string_view sauceName);

struct DrawingOptions {
  FontNumber font = ANSILOVE_FONT_CP437;
  uint8_t bits = 8;        // pixels a column: 8, or 9 (the ninth repeats the eighth of 0xC0-0xDF)
  bool dosAspect = false;  // rows stretched to the height they take on a DOS screen
  uint8_t scale = 1;       // each pixel drawn as scale by scale pixels, 1 to 8
  bool ice = false;        // bit 7 of an attribute is a bright background, not blinking
};

inline constexpr uint8_t kMostScale = 8;

// The picture's size in pixels for a screen of `rows` rows: each row the font's height, taken
// times 1.35 (whole pixels, dropping the rest) for the DOS aspect ratio, then times the scale.
uint64_t pictureHeight(uint32_t rows, const DrawingOptions& options);
uint32_t pictureWidth(const DrawingOptions& options);

}  // namespace irtl::picture
