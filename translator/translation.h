// The translation itself: the header token, one byte token per input byte, the trailer token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/output_sink.h"

namespace irtl::translator {

using toolkit::OutputSink;

// Whole byte tokens that fit on a line before the "[" of a split token ends it: 15 behind the
// header's "]" (77 characters), 14 behind the four that a split token carries over (75).
inline constexpr uint32_t kFirstLineTokens = 15;
inline constexpr uint32_t kLineTokens = 14;

struct Layout {
  // Whole byte tokens that still fit on the current line; the token after them is split, which
  // starts a new line. A line stays below 78 characters this way.
  uint32_t tokensLeft = kFirstLineTokens;
  // Input bytes translated so far; 64 bits wide so that the size line stays true past 4 GiB.
  uint64_t byteCount = 0;
};

void writeHeader(OutputSink& sink, std::string_view displayName, Layout& layout);
void writeByteTokens(OutputSink& sink, Layout& layout, const uint8_t* bytes, size_t count);
void writeTrailer(OutputSink& sink, std::string_view displayName, const Layout& layout);

}  // namespace irtl::translator
