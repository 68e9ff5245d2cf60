#include "lsp/pc_text.h"

#include "screen/cp437.h"

namespace irtl::lsp {

namespace {

uint8_t byteOfCharacter(uint32_t point) {
  if (point < 0x80) return static_cast<uint8_t>(point);
  uint8_t glyph;
  return screen::pcGlyphFor(point, &glyph) ? glyph : '?';
}

// The character at text[i] and its length in bytes; a malformed sequence is one byte long and
// yields no character (returns false).
bool decodeUtf8(std::string_view text, size_t i, uint32_t* point, size_t* length) {
  auto lead = static_cast<uint8_t>(text[i]);
  size_t count;
  uint32_t value;
  uint32_t least;
  if (lead < 0x80) {
    *point = lead;
    *length = 1;
    return true;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    count = 1, value = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    count = 2, value = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    count = 3, value = lead & 0x07u, least = 0x10000;
  } else {
    *length = 1;
    return false;
  }
  *length = 1;
  if (text.size() - i <= count) return false;
  for (size_t k = 1; k <= count; ++k) {
    auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return false;
  *point = value;
  *length = count + 1;
  return true;
}

}  // namespace

void appendSourceBytes(std::string& out, std::string_view text, std::vector<uint64_t>& wide) {
  out.reserve(out.size() + text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A stretch of ASCII goes over whole.
    size_t plain = i;
    while (plain < text.size() && static_cast<uint8_t>(text[plain]) < 0x80) ++plain;
    out.append(text.substr(i, plain - i));
    i = plain;
    if (i == text.size()) break;
    uint32_t point = 0;
    size_t length = 1;
    bool character = decodeUtf8(text, i, &point, &length);
    if (character && point > 0xFFFF) wide.push_back(out.size());
    out.push_back(static_cast<char>(character ? byteOfCharacter(point) : '?'));
    i += length;
  }
}

std::string textOfBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) screen::appendGlyph(text, static_cast<uint8_t>(byte));
  return text;
}

}  // namespace irtl::lsp
