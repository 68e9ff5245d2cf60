// A large output buffer in front of one handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace irtl::translator {

// The output is about five times the input, so the writes cost far more than the reads: writes
// of 1 MiB take the system much less time per byte than writes of 64 KiB.
inline constexpr size_t kSinkSize = 1048576;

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

// Makes room for `size` bytes (at most kSinkSize) and returns where they go; the caller adds
// `size` to `fill` once it has put them there.
inline uint8_t* reserve(OutputSink& sink, size_t size) {
  if (kSinkSize - sink.fill < size) flushSink(sink);
  return sink.bytes + sink.fill;
}

}  // namespace irtl::translator
