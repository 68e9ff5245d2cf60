// The label store when the standard library's memory runs out just after a block was taken for
// it: the run ends as out of memory, and every block it took is given back all the same.
//
// The standard library is made to fail through the allocation functions of this test program,
// which otherwise allocate as the usual ones do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "compiler/compile.h"
#include "platform/forwarding_platform.h"
#include "platform/memory_platform.h"

namespace {

// The allocations still to succeed before one fails; negative: none fails.
long allocationsLeft = -1;

void* allocate(std::size_t size) {
  if (allocationsLeft == 0) {
    allocationsLeft = -1;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace irtl {
namespace {

// Hands out blocks, and makes the standard library's next allocation after block `failAfter`
// (outside the platform) fail.
class FailingAfterBlock final : public ForwardingPlatform {
 public:
  FailingAfterBlock(Platform& real, size_t failAfter)
      : ForwardingPlatform(real), left_(failAfter) {}

  uint8_t* allocateBlock() override {
    // The platform's own records of its blocks never fail.
    long armed = allocationsLeft;
    allocationsLeft = -1;
    uint8_t* block = ForwardingPlatform::allocateBlock();
    allocationsLeft = armed;
    if (block != nullptr && left_-- == 1) allocationsLeft = 0;
    return block;
  }

 private:
  size_t left_;
};

TEST(LabelMemoryTest, BlocksTakenJustBeforeMemoryRunsOutAreGivenBack) {
  // Labels enough for the table to take further blocks and overflow buckets, and names long
  // enough to stand in blocks of names.
  std::string source;
  for (int i = 0; i < 30000; ++i) source += "[/a_label_with_a_long_name" + std::to_string(i) + "]";
  size_t ranOut = 0;
  for (size_t failAfter = 1; failAfter <= 24; ++failAfter) {
    SCOPED_TRACE(failAfter);
    MemoryPlatform platform;
    FailingAfterBlock failing(platform, failAfter);
    CompileRequest request;
    request.source.kind = SourceKind::kHeld;
    request.source.name = "in.irt";
    request.source.bytes = source;
    CompileResult result = compile(failing, request);
    allocationsLeft = -1;
    // The allocation that fails may come after the last block: then the run completes.
    ranOut += result.outcome == CompileOutcome::kOutOfMemory;
    EXPECT_NE(result.outcome, CompileOutcome::kFailed);
    EXPECT_EQ(platform.liveBlockCount(), 0u);
  }
  EXPECT_GT(ranOut, 0u);
}

}  // namespace
}  // namespace irtl
