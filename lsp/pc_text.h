// The source's bytes and the editor's text. A source is bytes of the PC character set; the
// protocol carries Unicode. Each byte is one character, and every character of the set lies in
// the Basic Multilingual Plane (one UTF-16 unit), so a byte's column is its character's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace irtl::lsp {

// Appends the bytes that the UTF-8 `text` of the editor stands for, one byte a character: ASCII
// (controls included) as itself, a glyph of the PC character set (U+263A for 0x01, U+2302 for
// 0x7F, U+00C7 for 0x80, ...) as its byte, and any other character, or a byte that is no UTF-8,
// as '?'. `wide` gets the offsets in `out` of the characters that take two UTF-16 units.
void appendSourceBytes(std::string& out, std::string_view text, std::vector<uint64_t>& wide);

// The UTF-8 text of source bytes: each byte as its PC glyph (NUL as a blank).
std::string textOfBytes(std::string_view bytes);

}  // namespace irtl::lsp
