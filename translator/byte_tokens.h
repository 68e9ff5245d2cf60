// The tokens of every byte value, worked out once at compile time: the whole token "[%3u]" and
// the split token "[" CR LF "%3u]" that carries a line end.
#pragma once

#include <array>
#include <cstdint>

namespace irtl::translator {

inline constexpr uint32_t kTokenSize = 5;
// "[" CR LF and the other four characters of the token.
inline constexpr uint32_t kSplitTokenSize = 7;
// Each token sits in a slot of eight bytes, so that copying one is a single eight-byte move.
// The bytes past the token are blanks and are overwritten by whatever follows it.
inline constexpr uint32_t kSlotSize = 8;

using TokenSlot = std::array<uint8_t, kSlotSize>;

constexpr TokenSlot makeByteToken(uint32_t value) {
  TokenSlot token{'[', ' ', ' ', ' ', ']', ' ', ' ', ' '};
  uint32_t position = kTokenSize - 2;
  do {
    token[position--] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return token;
}

constexpr TokenSlot makeSplitToken(uint32_t value) {
  const TokenSlot whole = makeByteToken(value);
  // The line end goes inside the token, where the compiler drops it.
  return TokenSlot{'[', '\r', '\n', whole[1], whole[2], whole[3], whole[4], ' '};
}

constexpr std::array<TokenSlot, 256> makeTokens(bool split) {
  std::array<TokenSlot, 256> tokens{};
  for (uint32_t value = 0; value < 256; ++value) {
    tokens[value] = split ? makeSplitToken(value) : makeByteToken(value);
  }
  return tokens;
}

inline constexpr std::array<TokenSlot, 256> kByteTokens = makeTokens(false);
inline constexpr std::array<TokenSlot, 256> kSplitTokens = makeTokens(true);

}  // namespace irtl::translator
