// The glyphs of the pictures' font for the web page: libansilove's drawing of the 256 glyphs
// (picture::drawGlyphs), made when the tools are built, as the base64 text of a PNG.
#pragma once

#include <string_view>

namespace irtl::picture {

std::string_view glyphAtlasBase64();

}  // namespace irtl::picture
