#include "toolkit/memory_guard.h"

#include <gtest/gtest.h>

#include <new>

namespace irtl::toolkit {
namespace {

TEST(MemoryGuard, AFailedAllocationGivesTheCodeOfItsReport) {
  int reports = 0;
  auto report = [&] {
    ++reports;
    return 7;
  };
  EXPECT_EQ(guardMemory([] { return 3; }, report), 3);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(guardMemory([]() -> int { throw std::bad_alloc(); }, report), 7);
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace irtl::toolkit
