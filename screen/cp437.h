// The PC character set as Unicode, for the outputs that show glyphs as UTF-8, and read the
// other way, for text written in UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace irtl::screen {

// The code point of the glyph the PC shows for `byte` (0x00 shows as a blank).
uint32_t glyphCodePoint(uint8_t byte);

// The PC glyph that shows `codePoint` (from U+0080 on), or false when the PC has none.
bool pcGlyphFor(uint32_t codePoint, uint8_t* glyph);

// Appends the UTF-8 form of the glyph of `byte`.
void appendGlyph(std::string& out, uint8_t byte);

}  // namespace irtl::screen
