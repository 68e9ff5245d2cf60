#include "ansi/pc_glyphs.h"

#include <algorithm>
#include <array>

#include "screen/cp437.h"

namespace irtl::ansi {

namespace {

struct Pair {
  uint32_t codePoint;
  uint8_t glyph;
};

// The PC character set read the other way, by code point; ASCII is left out (it is read as
// bytes), and so is 0x00, which shows as a blank.
struct Inverse {
  std::array<Pair, 256> pairs{};
  size_t size = 0;
  Inverse() {
    for (uint32_t byte = 1; byte < 256; ++byte) {
      uint32_t point = screen::glyphCodePoint(static_cast<uint8_t>(byte));
      if (point >= 0x80) pairs[size++] = {point, static_cast<uint8_t>(byte)};
    }
    std::sort(pairs.begin(), pairs.begin() + size,
              [](const Pair& a, const Pair& b) { return a.codePoint < b.codePoint; });
  }
};

}  // namespace

bool pcGlyphFor(uint32_t codePoint, uint8_t* glyph) {
  static const Inverse inverse;
  const Pair* end = inverse.pairs.data() + inverse.size;
  const Pair* at =
      std::lower_bound(inverse.pairs.data(), end, codePoint,
                       [](const Pair& pair, uint32_t point) { return pair.codePoint < point; });
  if (at == end || at->codePoint != codePoint) return false;
  *glyph = at->glyph;
  return true;
}

}  // namespace irtl::ansi
