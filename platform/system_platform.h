// The real platform of the system the programs are built for, and their arguments as it gives
// them: what a program's main hands its library.
#pragma once

#include "platform/program_arguments.h"

#if defined(_WIN32)
#include "platform/windows_platform.h"
namespace irtl {
using SystemPlatform = WindowsPlatform;
}  // namespace irtl
#else
#include "platform/posix_platform.h"
namespace irtl {
using SystemPlatform = PosixPlatform;
}  // namespace irtl
#endif
