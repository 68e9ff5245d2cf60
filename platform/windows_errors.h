// The system's error codes (GetLastError) as the reasons and open error codes the tools tell
// apart. Reasons are the C library's error numbers, as on POSIX, so that every program words a
// failure alike on both systems ("No such file or directory"); a code with no such number keeps
// its own, above kWindowsErrorBase.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace irtl::windows {

inline constexpr Reason kWindowsErrorBase = 0x10000;

Reason reasonOfError(uint32_t error);

// The open error code of a failed open: 2 file not found, 3 path not found, 4 no handle, 5 any
// other failure, as DOS numbered them (and Windows still does).
uint16_t openErrorOf(uint32_t error);

inline OpenResult failedOpen(uint32_t error) {
  return OpenResult{-1, openErrorOf(error), reasonOfError(error)};
}

// The reason of the last failed call of this thread.
Reason lastReason();
OpenResult lastFailedOpen();

}  // namespace irtl::windows
