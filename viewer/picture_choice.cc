#include "viewer/picture_choice.h"

namespace irtl::viewer {

namespace {

// The letter spacing of the record's flags.
constexpr uint8_t kEightPixels = 1;
constexpr uint8_t kNinePixels = 2;

}  // namespace

SauceLook lookOfSauce(const ansi::Sauce& sauce) {
  SauceLook look;
  if (!ansi::isTextArtRecord(sauce)) return look;
  look.font = picture::fontOfSauceName(sauce.font);
  uint8_t spacing = ansi::letterSpacing(sauce);
  look.bits = spacing == kNinePixels ? 9 : spacing == kEightPixels ? 8 : 0;
  look.ice = sauce.ice;
  return look;
}

picture::DrawingOptions drawingOptions(const PictureRequest& request, const SauceLook& look,
                                       bool ice) {
  picture::DrawingOptions options;
  const picture::PictureFont* font = request.font != nullptr ? request.font : look.font;
  if (font != nullptr) options.font = font->number;
  options.bits = request.bits != 0 ? request.bits : look.bits != 0 ? look.bits : 8;
  options.dosAspect = request.dosAspect;
  options.scale = request.scale;
  options.ice = ice || look.ice;
  return options;
}

}  // namespace irtl::viewer
