#include "platform/posix_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "platform/platform.h"

namespace irtl::posix {

namespace {

constexpr size_t kRegionSize = size_t{2} << 20;  // one huge page
constexpr size_t kBlocksPerRegion = kRegionSize / kBlockSize;
// Blocks held before regions are used: a program with a few labels does not pay for a whole
// huge page.
constexpr size_t kHeapBlocks = kBlocksPerRegion;

// A region aligned to its size, which a huge page can back: a larger mapping, trimmed.
uint8_t* mapRegion() {
  void* mapped =
      mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<uint8_t*>(mapped);
  auto address = reinterpret_cast<uintptr_t>(start);
  size_t head = (kRegionSize - address % kRegionSize) % kRegionSize;
  if (head != 0) munmap(start, head);
  munmap(start + head + kRegionSize, kRegionSize - head);
  uint8_t* region = start + head;
  // Only a request: without huge pages the region serves as well.
  madvise(region, kRegionSize, MADV_HUGEPAGE);
  return region;
}

}  // namespace

Blocks::~Blocks() {
  for (uint8_t* region : regions_) munmap(region, kRegionSize);
}

uint8_t* Blocks::take() {
  uint8_t* block = nullptr;
  if (!free_.empty()) {
    block = free_.back();
    free_.pop_back();
  } else if (live_ < kHeapBlocks) {
    block = new (std::nothrow) uint8_t[kBlockSize];
  } else {
    if (regions_.empty() || regionUsed_ == kBlocksPerRegion) {
      uint8_t* region = mapRegion();
      if (region == nullptr) return nullptr;
      regions_.push_back(region);
      regionUsed_ = 0;
    }
    block = regions_.back() + regionUsed_++ * kBlockSize;
  }
  if (block != nullptr) ++live_;
  return block;
}

void Blocks::give(uint8_t* block) {
  --live_;
  if (inRegion(block)) {
    free_.push_back(block);
  } else {
    delete[] block;
  }
}

bool Blocks::inRegion(const uint8_t* block) const {
  return std::any_of(regions_.begin(), regions_.end(), [block](const uint8_t* region) {
    return block >= region && block < region + kRegionSize;
  });
}

}  // namespace irtl::posix
