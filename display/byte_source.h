// The bytes of a display file as the decoder takes them: a block at a time from a handle, or
// from bytes already in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace irtl::display {

inline constexpr size_t kSourceBlockSize = 65536;

struct ByteSource {
  Platform* platform = nullptr;  // nullptr: the bytes given at the start are all there is
  Handle handle = -1;
  const uint8_t* next = nullptr;  // the bytes not yet taken, up to `end`
  const uint8_t* end = nullptr;
  bool ended = false;   // the end of the file was reached
  bool failed = false;  // a read failed; nothing more is read
  uint8_t block[kSourceBlockSize];
};

// Reads `handle` through `platform`, a block at a time. Nothing is read before the first take.
void startSource(ByteSource& source, Platform& platform, Handle handle);
// Delivers `size` bytes held in memory; they must outlive the source.
void startSourceOver(ByteSource& source, const uint8_t* bytes, size_t size);

// Reads the next block once the last is used up. False at the end of the file or when a read
// fails (then `failed` is set); a short block is not the end, only a read of no bytes is.
bool refillSource(ByteSource& source);

// Takes the next byte; false at the end or on a failed read.
inline bool takeByte(ByteSource& source, uint8_t* byte) {
  if (source.next == source.end && !refillSource(source)) return false;
  *byte = *source.next++;
  return true;
}

}  // namespace irtl::display
