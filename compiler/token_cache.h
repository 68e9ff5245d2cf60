// Remembered tokens. Most tokens of a display source are commands that come again and again
// ([white on blue], [cls], [user], numbers, comments ...). A token whose words are all keywords
// and numbers always produces the same bytes from the same text, with no other effect, so its
// bytes are kept by its text and given again the next time that text comes, without scanning
// its words. The store holds 16,384 texts, each of which may stand in either of two places, so
// that a source with a few thousand distinct tokens still finds nearly all of them, mostly with
// a single read of one cache line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compiler/byte_search.h"

namespace irtl::compiler {

struct CompilerState;

inline constexpr size_t kCachedTokenLimit = 32;  // the longest remembered token, "]" included
// A lookup finds the "]" and compares the text with the short-text searches.
static_assert(kCachedTokenLimit == kShortText);
inline constexpr size_t kLongestCommand = 4;  // the most bytes a command token produces

// What a remembered token gives: the length of its text ("]" included; 0 when the text is not
// remembered) and its bytes.
struct RememberedToken {
  uint8_t length = 0;
  uint8_t outputLength = 0;
  uint8_t output[kLongestCommand] = {};
};

struct TokenCache {
  static constexpr size_t kSlots = 16384;
  // A text has two slots it may stand in; a slot is one cache line, so that a lookup reads one
  // line, or two when the text stands in its second slot.
  struct alignas(64) Slot {
    uint8_t text[kCachedTokenLimit] = {};  // zeros past the length
    uint8_t output[kLongestCommand] = {};
    uint8_t length = 0;  // 0: empty
    uint8_t outputLength = 0;
  };
  static_assert(sizeof(Slot) == 64);
  Slot slots[kSlots];
};

// A token text as the store knows it: its first kCachedTokenLimit bytes, zeros past its length.
// A remembered text ends at its first "]", so the padded text alone tells it from every other
// one, its length included.
struct alignas(16) TokenKey {
  uint8_t bytes[kCachedTokenLimit];
};

namespace token_cache_detail {

// The key of the text of `length` (1 to 32) bytes at `text`, of which 32 may be read.
inline TokenKey keyOf(const uint8_t* text, size_t length) {
  TokenKey key;
  copyShortText(text, length, key.bytes);
  return key;
}

// The hash of a key: of every byte of it. Its top bits choose the slots. Texts that differ only
// in the middle (comments that number their parts) or only in their length must not share their
// slots.
inline uint64_t hashOf(const TokenKey& key) {
  // The second half turned and folded onto the first: most texts are shorter than it.
  const uint64_t low = load8(key.bytes) ^ std::rotl(load8(key.bytes + 16), 29);
  const uint64_t high = load8(key.bytes + 8) ^ std::rotl(load8(key.bytes + 24), 37);
  return low * 0x9E3779B97F4A7C15ull + high * 0xC2B2AE3D27D4EB4Full;
}

// The two slots of a text, from its hash: the top bits of the products, which every bit of the
// key reaches, and those of the hash mixed once more, worked out only when the first slot holds
// another text.
inline size_t firstSlotOf(uint64_t hash) {
  static_assert(TokenCache::kSlots == 16384);
  return static_cast<size_t>(hash >> 50);
}
inline size_t secondSlotOf(uint64_t hash) {
  return static_cast<size_t>(((hash ^ hash >> 29) * 0xBF58476D1CE4E5B9ull) >> 50);
}

// Whether `slot` holds the text of `key`: an empty slot holds no "]".
inline bool holds(const TokenCache::Slot& slot, const TokenKey& key) {
  return sameText(slot.text, key.bytes, kCachedTokenLimit);
}

}  // namespace token_cache_detail

// The remembered token whose text, "]" included, is the `length` (1 to kCachedTokenLimit) bytes
// at `input`, if any; kCachedTokenLimit bytes may be read at `input` (the input buffer's slack
// covers them at its very end). Remembered texts hold no LF and no CR (a token stores neither),
// so a match is a text that the token scanner would collect unchanged.
inline RememberedToken rememberedTokenOf(const TokenCache& cache, const uint8_t* input,
                                         size_t length) {
  using namespace token_cache_detail;
  RememberedToken found;
  const TokenKey key = keyOf(input, length);
  const uint64_t hash = hashOf(key);
  const TokenCache::Slot* slot = &cache.slots[firstSlotOf(hash)];
  if (!holds(*slot, key)) {
    slot = &cache.slots[secondSlotOf(hash)];
    if (!holds(*slot, key)) return found;
  }
  found.length = static_cast<uint8_t>(length);
  found.outputLength = slot->outputLength;
  std::memcpy(found.output, slot->output, kLongestCommand);
  return found;
}

// The remembered token whose text stands at `input` (right after its "["), if any, of which at
// most `available` bytes belong to the input.
inline RememberedToken findRememberedToken(const TokenCache& cache, const uint8_t* input,
                                           size_t available) {
  if (available > kCachedTokenLimit) available = kCachedTokenLimit;
  const size_t length = closerAt(input, available);
  if (length == 0) return RememberedToken{};
  return rememberedTokenOf(cache, input, length);
}

// Remembers the token just finished (its text in tokenText) with the bytes it produced.
void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count);

}  // namespace irtl::compiler
