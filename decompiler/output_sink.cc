#include "decompiler/output_sink.h"

#include <algorithm>
#include <cstring>

namespace irtl::decompiler {

void startSink(OutputSink& sink, Platform& platform, Handle handle) {
  sink.platform = &platform;
  sink.handle = handle;
  sink.fill = 0;
  sink.failed = false;
}

bool flushSink(OutputSink& sink) {
  if (sink.fill != 0 && !sink.failed) {
    WriteResult result = sink.platform->write(sink.handle, sink.bytes, sink.fill);
    sink.failed = result.failed || result.count != sink.fill;
  }
  sink.fill = 0;
  return !sink.failed;
}

void putText(OutputSink& sink, std::string_view text) {
  while (!text.empty()) {
    if (sink.fill == kSinkSize) flushSink(sink);
    size_t size = std::min(text.size(), kSinkSize - sink.fill);
    std::memcpy(sink.bytes + sink.fill, text.data(), size);
    sink.fill += size;
    text.remove_prefix(size);
  }
}

}  // namespace irtl::decompiler
