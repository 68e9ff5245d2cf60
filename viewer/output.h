// Output to one handle, collected and written a block at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::viewer {

inline constexpr size_t kOutputBlock = 65536;

struct Output {
  Platform* platform = nullptr;
  Handle handle = -1;
  std::string pending;
  bool failed = false;  // a write failed or was cut short; nothing more is written
};

void startOutput(Output& output, Platform& platform, Handle handle);
// Writes what is pending; false once any write has failed.
bool flushOutput(Output& output);

inline void put(Output& output, std::string_view text) {
  output.pending.append(text);
  if (output.pending.size() >= kOutputBlock) flushOutput(output);
}

}  // namespace irtl::viewer
