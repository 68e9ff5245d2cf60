#include "screen/html_text.h"

#include "screen/cp437.h"

namespace irtl::screen {

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '&':
        out.append("&amp;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(c);
    }
  }
}

void appendGlyphEscaped(std::string& out, uint8_t glyph) {
  if (glyph == '<' || glyph == '>' || glyph == '&') {
    char c = static_cast<char>(glyph);
    appendEscaped(out, std::string_view(&c, 1));
  } else {
    appendGlyph(out, glyph);
  }
}

void appendPcTextEscaped(std::string& out, std::string_view text) {
  for (char c : text) appendGlyphEscaped(out, static_cast<uint8_t>(c));
}

void appendLinkEscaped(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(c);
      continue;
    }
    uint8_t byte = static_cast<uint8_t>(c);
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
}

}  // namespace irtl::screen
