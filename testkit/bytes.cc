#include "testkit/bytes.h"

namespace irtl::testkit {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

std::string times(std::string_view piece, size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

std::string pattern(size_t count, std::string_view alphabet) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(alphabet[i % alphabet.size()]);
  return out;
}

std::string pseudoRandomBytes(size_t size, uint32_t seed, std::string_view alphabet) {
  std::string out(size, '\0');
  uint32_t state = seed;
  for (char& byte : out) {
    state = state * 1664525u + 1013904223u;
    uint8_t value = static_cast<uint8_t>(state >> 24);
    byte = alphabet.empty() ? static_cast<char>(value) : alphabet[value % alphabet.size()];
  }
  return out;
}

std::string caseName(std::string_view text) {
  std::string name;
  for (char c : text) {
    bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    name.push_back(alphanumeric ? c : '_');
  }
  return name;
}

}  // namespace irtl::testkit
