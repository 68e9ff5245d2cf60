// Unicode characters as glyphs of the PC character set, for art written in UTF-8.
#pragma once

#include <cstdint>

namespace irtl::ansi {

// The PC glyph that shows `codePoint` (from U+0080 on), or false when the PC has none.
bool pcGlyphFor(uint32_t codePoint, uint8_t* glyph);

}  // namespace irtl::ansi
