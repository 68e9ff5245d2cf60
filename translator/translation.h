// The translation itself: the header token, one byte token per input byte, the trailer token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translator/output_sink.h"

namespace irtl::translator {

struct Layout {
  // Characters already on the current line; the header leaves its "]" alone on a line.
  uint16_t column = 1;
  // Input bytes translated so far; 64 bits wide so that the size line stays true past 4 GiB.
  uint64_t byteCount = 0;
};

void writeHeader(OutputSink& sink, std::string_view displayName, Layout& layout);
void writeByteTokens(OutputSink& sink, Layout& layout, const uint8_t* bytes, size_t count);
void writeTrailer(OutputSink& sink, std::string_view displayName, const Layout& layout);

}  // namespace irtl::translator
