// Searches over the input buffer that the scan loop uses to move through plain text many bytes
// at a time. Each gives the same answer as the byte-by-byte loop it replaces.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace irtl::compiler {

// The first position from `at` on that holds a byte other than `byte`, or `end`. The buffer
// may be read in whole 32-byte blocks up to 31 bytes past `end`: most runs end within the
// first block, so the loop is seldom taken twice.
inline size_t skipRun(const uint8_t* buffer, size_t at, size_t end, uint8_t byte) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  for (; at < end; at += 32) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + at));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + at + 16));
    uint32_t same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
                    static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16;
    if (same != 0xFFFFFFFFu) {
      size_t other = at + static_cast<size_t>(__builtin_ctz(~same));
      return other < end ? other : end;
    }
  }
  return end;
#else
  while (at < end && buffer[at] == byte) ++at;
  return at;
#endif
}

// The first position from `at` on that holds a "[", or `end`. The buffer may be read in whole
// 16-byte blocks up to 15 bytes past `end`.
inline size_t findBracket(const uint8_t* buffer, size_t at, size_t end) {
#if defined(__SSE2__)
  const __m128i bracket = _mm_set1_epi8('[');
  for (; at < end; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + at));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, bracket)));
    if (hits != 0) {
      size_t found = at + static_cast<size_t>(__builtin_ctz(hits));
      return found < end ? found : end;
    }
  }
  return end;
#else
  while (at < end && buffer[at] != '[') ++at;
  return at;
#endif
}

// A position from `at` on, at or before the first "[" and the first start of four equal bytes
// in a row: every byte before it is plain text that goes out as it stands. It stops short of
// the last bytes of the buffer, which the caller examines one by one.
inline size_t skipPlainText(const uint8_t* buffer, size_t at, size_t end) {
#if defined(__SSE2__)
  const __m128i bracket = _mm_set1_epi8('[');
  while (at + 19 <= end) {
    const uint8_t* p = buffer + at;
    __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3));
    __m128i runs = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, b1), _mm_cmpeq_epi8(b1, b2)),
                                 _mm_cmpeq_epi8(b2, b3));
    __m128i hits = _mm_or_si128(runs, _mm_cmpeq_epi8(b0, bracket));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return at + static_cast<size_t>(__builtin_ctz(mask));
    at += 16;
  }
#endif
  (void)buffer;
  (void)end;
  return at;
}

}  // namespace irtl::compiler
