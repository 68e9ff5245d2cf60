#include "ansi/art_reader.h"

#include <algorithm>
#include <cstring>

namespace irtl::ansi {

namespace {

// Reads exactly `size` bytes unless the file ends first; false on a failed read.
bool readFully(Platform& platform, Handle handle, uint8_t* buffer, size_t size, size_t* got) {
  *got = 0;
  while (*got < size) {
    ReadResult result = platform.read(handle, buffer + *got, size - *got);
    if (result.failed) return false;
    if (result.count == 0) break;
    *got += result.count;
  }
  return true;
}

// The width of the screen a record asks for.
uint32_t widthOf(const Sauce& sauce) {
  if (sauce.width == 0) return kDefaultWidth;
  return std::min(sauce.width, kMaxWidth);
}

// The last kSauceSize bytes read, for a file that cannot be positioned.
struct Tail {
  uint8_t bytes[kSauceSize] = {};
  size_t fill = 0;
  void add(const uint8_t* data, size_t size) {
    if (size >= kSauceSize) {
      std::memcpy(bytes, data + size - kSauceSize, kSauceSize);
      fill = kSauceSize;
      return;
    }
    size_t keep = std::min(fill, kSauceSize - size);
    std::memmove(bytes, bytes + fill - keep, keep);
    std::memcpy(bytes + keep, data, size);
    fill = keep + size;
  }
};

}  // namespace

ReadOutcome readArt(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                    ArtRead& read) {
  read = ArtRead{};
  // A file that can be positioned: the record first, and the art stops where it starts.
  uint64_t artSize = UINT64_MAX;
  SeekResult end = platform.seekToEnd(handle);
  bool positioned = end.ok && platform.seekFromStart(handle, 0).ok;
  if (positioned && end.position >= kSauceSize) {
    if (!platform.seekFromStart(handle, end.position - kSauceSize).ok)
      return ReadOutcome::kReadError;
    size_t got = 0;
    if (!readFully(platform, handle, block, kSauceSize, &got)) return ReadOutcome::kReadError;
    if (got == kSauceSize && readSauce(block, read.sauce)) artSize = end.position - kSauceSize;
    if (!platform.seekFromStart(handle, 0).ok) return ReadOutcome::kReadError;
  }
  startAnsi(screen, widthOf(read.sauce));

  Tail tail;
  uint64_t taken = 0;
  for (;;) {
    ReadResult result = platform.read(handle, block, kBlockSize);
    if (result.failed) return ReadOutcome::kReadError;
    if (result.count == 0) break;
    if (!positioned) tail.add(block, result.count);
    if (!screen.ended && taken < artSize) {
      size_t art = static_cast<size_t>(std::min<uint64_t>(result.count, artSize - taken));
      feedAnsi(screen, block, art);
    }
    taken += result.count;
    // A positioned file's record is known: nothing after the art is needed.
    if (positioned && (screen.ended || taken >= artSize)) break;
  }
  if (!positioned && tail.fill == kSauceSize && readSauce(tail.bytes, read.sauce)) {
    read.widthIgnored = widthOf(read.sauce) != kDefaultWidth;
  }
  return ReadOutcome::kRead;
}

}  // namespace irtl::ansi
