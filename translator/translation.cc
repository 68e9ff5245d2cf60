#include "translator/translation.h"

#include <charconv>
#include <cstring>

#include "translator/byte_tokens.h"

namespace irtl::translator {

namespace {

// Room for the longest line of byte tokens plus the slot bytes that its last eight-byte move
// puts past it.
constexpr size_t kLineRoom = kFirstLineTokens * kTokenSize + kSplitTokenSize + kSlotSize;

// The whole tokens of `count` bytes, each a single move of its slot.
inline uint8_t* putTokens(uint8_t* out, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(out, kByteTokens[bytes[i]].data(), kSlotSize);
    out += kTokenSize;
  }
  return out;
}

inline uint8_t* putSplitToken(uint8_t* out, uint8_t byte) {
  std::memcpy(out, kSplitTokens[byte].data(), kSlotSize);
  return out + kSplitTokenSize;
}

}  // namespace

void writeHeader(OutputSink& sink, std::string_view displayName, Layout& layout) {
  putText(sink, "[comment\r\n\r\n\t* * * * * ");
  putText(sink, displayName);
  putText(sink, " * * * * *\r\n\r\nConverted from binary into IRTL code.\r\n]");
  layout.tokensLeft = kFirstLineTokens;
  layout.byteCount = 0;
}

// Works a line at a time: the tokens that still fit on the current line, then the split token
// that ends it. Only the end of the buffer is checked, once per line.
void writeByteTokens(OutputSink& sink, Layout& layout, const uint8_t* bytes, size_t count) {
  layout.byteCount += count;
  const uint8_t* end = bytes + count;
  while (bytes != end) {
    uint8_t* start = reserve(sink, kLineRoom);
    uint8_t* out = start;
    size_t left = static_cast<size_t>(end - bytes);
    if (layout.tokensLeft == kLineTokens && left > kLineTokens) {
      // A whole line, by far the most common case: a fixed count the compiler unrolls.
      out = putTokens(out, bytes, kLineTokens);
      out = putSplitToken(out, bytes[kLineTokens]);
      bytes += kLineTokens + 1;
    } else if (left > layout.tokensLeft) {
      // The line of the header's "]", or the rest of a line begun in an earlier block.
      out = putTokens(out, bytes, layout.tokensLeft);
      out = putSplitToken(out, bytes[layout.tokensLeft]);
      bytes += layout.tokensLeft + 1;
      layout.tokensLeft = kLineTokens;
    } else {
      // The block ends before the line does.
      out = putTokens(out, bytes, left);
      bytes = end;
      layout.tokensLeft -= static_cast<uint32_t>(left);
    }
    sink.fill += static_cast<size_t>(out - start);
  }
}

void writeTrailer(OutputSink& sink, std::string_view displayName, const Layout& layout) {
  char decimal[24];
  char hex[24];
  char* decimalEnd = std::to_chars(decimal, decimal + sizeof decimal, layout.byteCount).ptr;
  char* hexEnd = std::to_chars(hex, hex + sizeof hex, layout.byteCount, 16).ptr;
  for (char* c = hex; c != hexEnd; ++c) {
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  }

  putText(sink,
          "[\r\ncomment - end of binary file. Use in an IRTL program.\r\n"
          "Compile with IRTC, version 1.04 or later.\r\n\r\nSize of binary file ");
  putText(sink, displayName);
  putText(sink, ": ");
  putText(sink, std::string_view(decimal, static_cast<size_t>(decimalEnd - decimal)));
  putText(sink, " (hex ");
  putText(sink, std::string_view(hex, static_cast<size_t>(hexEnd - hex)));
  putText(sink, ") bytes]");
}

}  // namespace irtl::translator
