#include "viewer/output.h"

#include <cstdint>

namespace irtl::viewer {

void startOutput(Output& output, Platform& platform, Handle handle) {
  output.platform = &platform;
  output.handle = handle;
  output.pending.clear();
  output.pending.reserve(kOutputBlock + 1024);
  output.failed = false;
}

bool flushOutput(Output& output) {
  if (!output.failed && !output.pending.empty()) {
    const auto* data = reinterpret_cast<const uint8_t*>(output.pending.data());
    WriteResult result = writeFully(*output.platform, output.handle, data, output.pending.size());
    if (result.failed || result.count != output.pending.size()) output.failed = true;
  }
  output.pending.clear();
  return !output.failed;
}

}  // namespace irtl::viewer
