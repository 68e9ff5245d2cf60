#include "toolkit/shown_text.h"

#include <cstdint>

namespace irtl::toolkit {

namespace {

void appendEscaped(std::string& shown, uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  shown.append("\\x");
  shown.push_back(kHex[byte >> 4]);
  shown.push_back(kHex[byte & 0x0F]);
}

bool isPlain(uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '\\';
}

bool isContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of a character from U+00A0 on that starts at
// `at`, or 0 when none does (no overlong forms, no surrogates, nothing past U+10FFFF).
size_t characterLength(std::string_view bytes, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
  size_t left = bytes.size() - at;
  uint8_t lead = byte(0);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || left < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  uint8_t second = byte(1);
  if (lead == 0xC2 && second < 0xA0) return 0;  // C1 controls
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // surrogates
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
  return length;
}

}  // namespace

std::string shownText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    if (isPlain(byte)) {
      shown.push_back(c);
    } else {
      appendEscaped(shown, byte);
    }
  }
  return shown;
}

std::string shownName(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    auto byte = static_cast<uint8_t>(bytes[at]);
    if (isPlain(byte)) {
      shown.push_back(bytes[at++]);
    } else if (size_t length = characterLength(bytes, at); length != 0) {
      shown.append(bytes.substr(at, length));
      at += length;
    } else {
      appendEscaped(shown, byte);
      ++at;
    }
  }
  return shown;
}

}  // namespace irtl::toolkit
