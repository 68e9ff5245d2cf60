#include "picture/glyph_atlas.h"

// kGlyphAtlasBase64, written by glyph_atlas_maker.
#include "picture/glyph_atlas.inc"

namespace irtl::picture {

std::string_view glyphAtlasBase64() {
  return std::string_view(kGlyphAtlasBase64, sizeof kGlyphAtlasBase64 - 1);
}

}  // namespace irtl::picture
