#include "compiler/token_cache.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/compiler_state.h"
#include "compiler/output_writer.h"

namespace irtl {

namespace {

size_t slotOf(const uint8_t* text, size_t length) {
  uint32_t hash = static_cast<uint32_t>(length) * 0x9E3779B1u;
  hash ^= text[0] * 0x85EBCA6Bu;
  hash ^= text[length / 2] * 0xC2B2AE35u;
  hash ^= text[length > 1 ? length - 2 : 0] * 0x27D4EB2Fu;
  return (hash ^ (hash >> 15)) % TokenCache::kEntries;
}

// The length of the token text at `input`, "]" included, or 0 when no "]" stands among the
// first `available` bytes. `readable` bytes may be read at `input` (at least `available`).
size_t tokenLengthAt(const uint8_t* input, size_t available, size_t readable) {
#if defined(__SSE2__)
  if (readable >= kCachedTokenLimit) {
    const __m128i closer = _mm_set1_epi8(']');
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16));
    uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, closer))) |
                    static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, closer))) << 16;
    if (available < kCachedTokenLimit) hits &= (1u << available) - 1;
    return hits == 0 ? 0 : static_cast<size_t>(__builtin_ctz(hits)) + 1;
  }
#endif
  (void)readable;
  for (size_t at = 0; at < available; ++at) {
    if (input[at] == ']') return at + 1;
  }
  return 0;
}

// Whether the first `length` bytes of a remembered text and of the input agree; `readable` as
// for tokenLengthAt.
bool sameText(const uint8_t* a, const uint8_t* b, size_t length, size_t readable) {
#if defined(__SSE2__)
  if (readable >= kCachedTokenLimit) {
    __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
    uint32_t equal = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
                     static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
    uint32_t wanted = length == 32 ? 0xFFFFFFFFu : (1u << length) - 1;
    return (equal & wanted) == wanted;
  }
#endif
  (void)readable;
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

bool replayRememberedToken(CompilerState& state) {
  if (state.inputCount == 0 || !state.rememberTokens) return false;
  const uint8_t* input = state.inputBuffer + state.inputPosition;
  size_t available = state.inputCount - state.inputPosition;
  if (available > kCachedTokenLimit) available = kCachedTokenLimit;
  size_t readable = kInputBufferSize - state.inputPosition;
  size_t length = tokenLengthAt(input, available, readable);
  if (length == 0) return false;
  // Remembered texts hold no LF and no CR (a token stores neither), so a match is a text that
  // the token scanner would collect unchanged.
  const TokenCache::Entry& entry = state.tokenCache.entries[slotOf(input, length)];
  if (entry.length != length || !sameText(entry.text, input, length, readable)) return false;
  state.inputPosition = static_cast<uint16_t>(state.inputPosition + length);
  if (state.inputPosition == state.inputCount) state.inputCount = 0;
  for (size_t i = 0; i < entry.outputLength; ++i) emitByte(state, entry.output[i]);
  return true;
}

void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count) {
  if (tokenLength > kCachedTokenLimit) return;
  TokenCache::Entry& entry = state.tokenCache.entries[slotOf(state.tokenText, tokenLength)];
  entry.length = static_cast<uint8_t>(tokenLength);
  entry.outputLength = static_cast<uint8_t>(count);
  std::memcpy(entry.output, output, count);
  std::memcpy(entry.text, state.tokenText, tokenLength);
}

}  // namespace irtl
