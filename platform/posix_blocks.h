// The memory blocks of the real platform. The first ones come from the heap; once a program
// holds many, further blocks are cut from regions of 2 MiB that the system is asked to back
// with huge pages, so that a large label store, read at random, costs few address-translation
// misses. A block given back is kept for the next request; everything goes back to the system
// when the platform ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace irtl::posix {

class Blocks {
 public:
  Blocks() = default;
  ~Blocks();
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  // A block of kBlockSize bytes, or nullptr when none can be had.
  uint8_t* take();
  void give(uint8_t* block);

 private:
  bool inRegion(const uint8_t* block) const;

  size_t live_ = 0;                // blocks handed out and not given back
  std::vector<uint8_t*> regions_;  // of kRegionSize bytes each
  size_t regionUsed_ = 0;          // blocks cut from the last region
  std::vector<uint8_t*> free_;     // region blocks given back
};

}  // namespace irtl::posix
