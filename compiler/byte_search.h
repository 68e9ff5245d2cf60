// Searches over the input buffer that the scan loop and the remembered-token lookup use to move
// through text many bytes at a time, each giving the same answer as the byte-by-byte loop it
// replaces; and the word loads that the token and label lookups build their keys from.
//
// Each search has two forms with the same answers: a portable one, compiled on every machine,
// and one in SSE2. The build takes the SSE2 forms where the processor has them and the portable
// ones everywhere else, so a port to another processor starts from forms that are known to agree
// with the ones in use. The portable forms read no byte at or past `end`; the SSE2 forms read
// whole blocks, as each one says.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace irtl::compiler {

// The eight bytes at `bytes` as one word, in memory order.
inline uint64_t load8(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The same word with the bytes from byte `n` on taken as zero (none when `n` is 8 or more):
// the first `n` bytes of a text, whatever stands past them, without a store of single bytes.
// Without a branch on `n`: the lengths of the texts that follow one another vary at random.
inline uint64_t loadFirst(const uint8_t* bytes, size_t n) {
  if (n > 8) n = 8;
  const uint64_t all = ~uint64_t{0};
  const uint64_t first = n == 0                                       ? 0
                         : std::endian::native == std::endian::little ? all >> (64 - 8 * n)
                                                                      : all << (64 - 8 * n);
  return load8(bytes) & first;
}

// The same search over what may be a long stretch: the C library's, which reads as many bytes
// a step as the processor allows.
inline size_t findNextBracket(const uint8_t* buffer, size_t at, size_t end) {
  const void* found = std::memchr(buffer + at, '[', end - at);
  return found == nullptr ? end : static_cast<size_t>(static_cast<const uint8_t*>(found) - buffer);
}

// What the run encoding needs to know of 64 bytes of text at once: bit i of `equalNext` is set
// when byte i is not a "[" and equals byte i + 1 (so it and the byte after it belong to one
// stretch of equal bytes), bit i of `brackets` when byte i is a "[". Made from the 65 bytes from
// the window's start on.
struct TextWindow {
  uint64_t equalNext;
  uint64_t brackets;
};
inline constexpr size_t kTextWindow = 64;
inline constexpr size_t kTextWindowReads = kTextWindow + 1;

// The most bytes that closerAt and sameText look at: the longest remembered token.
inline constexpr size_t kShortText = 32;
// What the scan loop needs to know of a short stretch of text between two tokens, 32 bytes of
// it at once: bit i of `brackets` is set when byte i is a "[", bit i of `equalNext` when byte i
// equals byte i + 1. Made from the 33 bytes from the stretch's start on.
struct ShortStretch {
  uint32_t brackets;
  uint32_t equalNext;
};
inline constexpr size_t kShortStretch = 32;

// The brackets among the kShortText bytes from where a token's text starts: bit i of `closers`
// is set when byte i is a "]" (the first one ends the text), bit i of `openers` when it is a
// "[" (the first one after the text starts the next token).
struct TokenMarks {
  uint32_t closers;
  uint32_t openers;
};

// The length of the token text that `marks` were made of, its "]" included, when that stands
// among its first `available` bytes; 0 when it does not.
inline size_t closedLength(const TokenMarks& marks, size_t available) {
  const uint32_t closers =
      available < kShortText ? marks.closers & ((uint32_t{1} << available) - 1) : marks.closers;
  return closers == 0 ? 0 : static_cast<size_t>(__builtin_ctz(closers)) + 1;
}

// The contracts, which both forms keep (`at` is at most `end` throughout):
//
// skipRun(buffer, at, end, byte): the first position from `at` on that holds a byte other than
// `byte`, or `end`.
//
// findBracket(buffer, at, end): the first position from `at` on that holds a "[", or `end`.
//
// skipPlainText(buffer, at, end): a position from `at` on, at or before the first "[" and the
// first start of four equal bytes in a row: every byte before it is plain text that goes out as
// it stands. It looks at the bytes in blocks of 16 from `at`, as long as a block and the three
// bytes after it lie before `end`, and stops in the first block that holds a "[" or the start
// of four equal bytes, at the first of them; the last bytes, which it does not look at, the
// caller examines one by one.
//
// textWindowAt(bytes): the TextWindow of the 64 bytes at `bytes`.
//
// closerAt(input, available): the length of the text at `input`, "]" included, or 0 when no "]"
// stands among its first `available` (at most kShortText) bytes.
//
// sameText(a, b, length): whether the first `length` (at most kShortText) bytes at `a` and `b`
// agree.
//
// copyShortText(input, length, out): the first `length` (at most kShortText) bytes at `input`
// into the kShortText bytes at `out`, zeros after them.
//
// shortStretchAt(bytes): the ShortStretch of the kShortStretch bytes at `bytes`.
//
// tokenMarksAt(bytes): the TokenMarks of the kShortText bytes at `bytes`.

namespace portable {

inline size_t skipRun(const uint8_t* buffer, size_t at, size_t end, uint8_t byte) {
  while (at < end && buffer[at] == byte) ++at;
  return at;
}

inline size_t findBracket(const uint8_t* buffer, size_t at, size_t end) {
  while (at < end && buffer[at] != '[') ++at;
  return at;
}

inline size_t skipPlainText(const uint8_t* buffer, size_t at, size_t end) {
  for (; at + 19 <= end; at += 16) {
    const uint8_t* p = buffer + at;
    for (size_t i = 0; i < 16; ++i) {
      if (p[i] == '[' || (p[i] == p[i + 1] && p[i] == p[i + 2] && p[i] == p[i + 3])) {
        return at + i;
      }
    }
  }
  return at;
}

inline TextWindow textWindowAt(const uint8_t* bytes) {
  TextWindow window{0, 0};
  for (size_t i = 0; i < kTextWindow; ++i) {
    bool isBracket = bytes[i] == '[';
    window.brackets |= uint64_t{isBracket} << i;
    window.equalNext |= uint64_t{!isBracket && bytes[i] == bytes[i + 1]} << i;
  }
  return window;
}

inline size_t closerAt(const uint8_t* input, size_t available) {
  for (size_t at = 0; at < available; ++at) {
    if (input[at] == ']') return at + 1;
  }
  return 0;
}

inline bool sameText(const uint8_t* a, const uint8_t* b, size_t length) {
  return std::memcmp(a, b, length) == 0;
}

inline void copyShortText(const uint8_t* input, size_t length, uint8_t* out) {
  std::memcpy(out, input, length);
  std::memset(out + length, 0, kShortText - length);
}

inline TokenMarks tokenMarksAt(const uint8_t* bytes) {
  TokenMarks marks{0, 0};
  for (size_t i = 0; i < kShortText; ++i) {
    marks.closers |= uint32_t{bytes[i] == ']'} << i;
    marks.openers |= uint32_t{bytes[i] == '['} << i;
  }
  return marks;
}

inline ShortStretch shortStretchAt(const uint8_t* bytes) {
  ShortStretch stretch{0, 0};
  for (size_t i = 0; i < kShortStretch; ++i) {
    stretch.brackets |= uint32_t{bytes[i] == '['} << i;
    stretch.equalNext |= uint32_t{bytes[i] == bytes[i + 1]} << i;
  }
  return stretch;
}

}  // namespace portable

#if defined(__SSE2__)
namespace sse2 {

// Reads whole 32-byte blocks from `at` on, up to 31 bytes past `end`: most runs end within the
// first block, so the loop is seldom taken twice.
inline size_t skipRun(const uint8_t* buffer, size_t at, size_t end, uint8_t byte) {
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
}

// Reads whole 16-byte blocks from `at` on, up to 15 bytes past `end`.
inline size_t findBracket(const uint8_t* buffer, size_t at, size_t end) {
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
}

// Reads nothing at or past `end`.
inline size_t skipPlainText(const uint8_t* buffer, size_t at, size_t end) {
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
  return at;
}

// Reads the 65 bytes from `bytes` on, in 16-byte loads.
inline TextWindow textWindowAt(const uint8_t* bytes) {
  const __m128i bracket = _mm_set1_epi8('[');
  uint64_t equal = 0;
  uint64_t brackets = 0;
  for (size_t block = 0; block < kTextWindow / 16; ++block) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * block));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * block + 1));
    __m128i isBracket = _mm_cmpeq_epi8(here, bracket);
    __m128i same = _mm_andnot_si128(isBracket, _mm_cmpeq_epi8(here, next));
    equal |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(same))} << (16 * block);
    brackets |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(isBracket))} << (16 * block);
  }
  return TextWindow{equal, brackets};
}

// Reads kShortText bytes at `input`.
inline size_t closerAt(const uint8_t* input, size_t available) {
  const __m128i closer = _mm_set1_epi8(']');
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input));
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16));
  uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, closer))) |
                  static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, closer))) << 16;
  if (available < kShortText) hits &= (1u << available) - 1;
  return hits == 0 ? 0 : static_cast<size_t>(__builtin_ctz(hits)) + 1;
}

// Reads kShortText bytes at both.
inline bool sameText(const uint8_t* a, const uint8_t* b, size_t length) {
  __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
  uint32_t equal = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
                   static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
  uint32_t wanted = length == kShortText ? 0xFFFFFFFFu : (1u << length) - 1;
  return (equal & wanted) == wanted;
}

// kShortText bytes of 0xFF, then as many zeros: from kShortText - n on, a mask of n bytes.
alignas(64) inline constexpr uint8_t kFirstBytesMask[2 * kShortText] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Reads kShortText bytes at `input`, and masks them without a branch on the length.
inline void copyShortText(const uint8_t* input, size_t length, uint8_t* out) {
  const uint8_t* mask = kFirstBytesMask + kShortText - length;
  __m128i low = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask)));
  __m128i high = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 16)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
}

// Reads kShortText bytes at `bytes`.
inline TokenMarks tokenMarksAt(const uint8_t* bytes) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
  auto mask = [&](char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
           static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16;
  };
  return TokenMarks{mask(']'), mask('[')};
}

// Reads the 33 bytes from `bytes` on, in 16-byte loads.
inline ShortStretch shortStretchAt(const uint8_t* bytes) {
  const __m128i bracket = _mm_set1_epi8('[');
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
  const __m128i lowNext = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
  const __m128i highNext = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 17));
  auto mask = [](__m128i a, __m128i b) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
  };
  return ShortStretch{mask(low, bracket) | mask(high, bracket) << 16,
                      mask(low, lowNext) | mask(high, highNext) << 16};
}

}  // namespace sse2
#endif

// The forms this build uses. Callers must allow for the reads of the SSE2 forms, whichever
// are chosen.
#if defined(__SSE2__)
namespace chosen_search = sse2;
#else
namespace chosen_search = portable;
#endif
using chosen_search::closerAt;
using chosen_search::copyShortText;
using chosen_search::findBracket;
using chosen_search::sameText;
using chosen_search::shortStretchAt;
using chosen_search::skipPlainText;
using chosen_search::skipRun;
using chosen_search::textWindowAt;
using chosen_search::tokenMarksAt;

}  // namespace irtl::compiler
