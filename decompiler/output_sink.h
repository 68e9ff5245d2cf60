// A block of output in front of one handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace irtl::decompiler {

inline constexpr size_t kSinkSize = 65536;

struct OutputSink {
  Platform* platform = nullptr;
  Handle handle = -1;
  size_t fill = 0;
  // Set by the first write that fails or is short; from then on nothing more is written.
  bool failed = false;
  uint8_t bytes[kSinkSize];
};

void startSink(OutputSink& sink, Platform& platform, Handle handle);
// Writes out what the buffer holds and empties it. Returns false once any write has failed.
bool flushSink(OutputSink& sink);
void putText(OutputSink& sink, std::string_view text);

inline void putByte(OutputSink& sink, uint8_t byte) {
  if (sink.fill == kSinkSize) flushSink(sink);
  sink.bytes[sink.fill++] = byte;
}

}  // namespace irtl::decompiler
