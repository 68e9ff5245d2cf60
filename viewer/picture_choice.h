// How irtlview --png draws a picture: as its options ask (--font, --bits, --dos-aspect,
// --scale), else as the art's SAUCE record asks, else in libansilove's defaults.
#pragma once

#include <cstdint>

#include "ansi/sauce.h"
#include "picture/fonts.h"

namespace irtl::viewer {

// The picture options given on the command line; unset where not given.
struct PictureRequest {
  const picture::PictureFont* font = nullptr;  // --font
  uint8_t bits = 0;                            // --bits 8 or 9; 0: not given
  bool dosAspect = false;                      // --dos-aspect
  uint8_t scale = 1;                           // --scale N
};

// What a SAUCE record asks of the pictures of its art.
struct SauceLook {
  const picture::PictureFont* font = nullptr;  // the font its name gives; null: none given
  uint8_t bits = 0;                            // 8 or 9 as its letter spacing gives; 0: not given
  bool ice = false;                            // bit 7 of an attribute is a bright background
};

// The font name, the letter spacing and the iCE flag of a record of character art or binary
// text; nothing of any other record, or of none.
SauceLook lookOfSauce(const ansi::Sauce& sauce);

// The options given, the record's look where they leave it, the defaults where both do; iCE
// colours where asked for (`ice`) or where the record asks.
picture::DrawingOptions drawingOptions(const PictureRequest& request, const SauceLook& look,
                                       bool ice);

}  // namespace irtl::viewer
