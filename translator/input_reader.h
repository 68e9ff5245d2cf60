// Large blocks of input from one handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace irtl::translator {

// Large reads keep the system calls few; the reads cost little beside the writes.
inline constexpr size_t kReaderSize = 262144;

enum class ReadOutcome { kBytes, kEnd, kFailed };

struct InputReader {
  Platform* platform = nullptr;
  Handle handle = -1;
  size_t count = 0;  // bytes of the last block in `bytes`
  uint8_t bytes[kReaderSize];
};

void startReader(InputReader& reader, Platform& platform, Handle handle);
// Reads the next block. A short block is not the end; only a read of no bytes is.
ReadOutcome readBlock(InputReader& reader);

}  // namespace irtl::translator
