// A block of the platform's memory, given back to it when the holder goes out of scope.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace irtl {

struct ScopedBlock {
  explicit ScopedBlock(Platform& owner) : platform(owner), bytes(owner.allocateBlock()) {}
  ~ScopedBlock() {
    if (bytes != nullptr) platform.releaseBlock(bytes);
  }
  ScopedBlock(const ScopedBlock&) = delete;
  ScopedBlock& operator=(const ScopedBlock&) = delete;

  Platform& platform;
  uint8_t* bytes;  // kBlockSize bytes, or nullptr when none could be had
};

}  // namespace irtl
