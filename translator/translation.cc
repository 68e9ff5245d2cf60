#include "translator/translation.h"

#include <charconv>
#include <cstring>

#include "translator/byte_tokens.h"

namespace irtl::translator {

namespace {

// A byte token goes on the current line only while the line stays below this length.
constexpr uint16_t kLineLimit = 78;
// "[" CR LF and the other four characters of the token.
constexpr size_t kSplitTokenSize = 7;

}  // namespace

void writeHeader(OutputSink& sink, std::string_view displayName, Layout& layout) {
  putText(sink, "[comment\r\n\r\n\t* * * * * ");
  putText(sink, displayName);
  putText(sink, " * * * * *\r\n\r\nConverted from binary into IRTL code.\r\n]");
  layout.column = 1;
  layout.byteCount = 0;
}

void writeByteTokens(OutputSink& sink, Layout& layout, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ByteToken& token = kByteTokens[bytes[i]];
    uint8_t* out = reserve(sink, kSplitTokenSize);
    layout.column = static_cast<uint16_t>(layout.column + kTokenSize);
    if (layout.column < kLineLimit) {
      std::memcpy(out, token.data(), kTokenSize);
      sink.fill += kTokenSize;
    } else {
      // The line end goes inside the token, where the compiler drops it.
      out[0] = '[';
      out[1] = '\r';
      out[2] = '\n';
      std::memcpy(out + 3, token.data() + 1, kTokenSize - 1);
      sink.fill += kSplitTokenSize;
      layout.column = kTokenSize - 1;
    }
  }
  layout.byteCount += count;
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
