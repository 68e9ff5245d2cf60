// Text in a web page: escaped where HTML would take it for markup, PC characters as their
// Unicode glyphs, and file names in links escaped byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace irtl::screen {

// UTF-8 text with <, >, & and " escaped.
void appendEscaped(std::string& out, std::string_view text);
// The glyph of a PC character, with <, > and & escaped: for the text of an element, not for an
// attribute's value.
void appendGlyphEscaped(std::string& out, uint8_t glyph);
// PC characters (a SAUCE record's fields), each as its glyph, escaped so.
void appendPcTextEscaped(std::string& out, std::string_view text);
// A file name as the path of a relative link: every byte but letters, digits and - . _ ~ as
// %HH, so that no byte of the name is read as anything but the name.
void appendLinkEscaped(std::string& out, std::string_view name);

}  // namespace irtl::screen
