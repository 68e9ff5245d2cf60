// The five-character token "[%3u]" of every byte value, worked out once at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace irtl::translator {

inline constexpr uint32_t kTokenSize = 5;

using ByteToken = std::array<uint8_t, kTokenSize>;

constexpr ByteToken makeByteToken(uint32_t value) {
  ByteToken token{'[', ' ', ' ', ' ', ']'};
  uint32_t position = kTokenSize - 2;
  do {
    token[position--] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return token;
}

constexpr std::array<ByteToken, 256> makeByteTokens() {
  std::array<ByteToken, 256> tokens{};
  for (uint32_t value = 0; value < 256; ++value) tokens[value] = makeByteToken(value);
  return tokens;
}

inline constexpr std::array<ByteToken, 256> kByteTokens = makeByteTokens();

}  // namespace irtl::translator
