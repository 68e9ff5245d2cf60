// Shared pieces of the decompiler tests: runs of irtldec over a MemoryPlatform and the header
// it writes; byte strings come from the test kit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decompiler/irtldec.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

namespace irtl::decompiler {

using testkit::bytes;
using testkit::pseudoRandomBytes;

// The header comment for `name`; the source follows its "]" at once.
inline std::string header(std::string_view name) {
  return "[comment\r\n\t* * * * * " + std::string(name) +
         " * * * * *\r\n\r\n"
         "Decompiled from a display file by irtldec: irtc compiles this source\r\n"
         "back into exactly the same bytes.\r\n]";
}

// Runs irtldec with `args` (the program name first) and checks that no handle is left open.
inline int runWith(MemoryPlatform& platform, const std::vector<std::string>& args) {
  return testkit::runWith(platform, runDecompiler, args);
}

}  // namespace irtl::decompiler
