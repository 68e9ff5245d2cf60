// Compiling an IRTL source in memory: irtc runs as it always does (both passes, includes and
// copies opened through the platform), but the display file it writes stays in memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::viewer {

struct Compiled {
  int exitCode = -1;     // the compiler's exit code
  std::string display;   // the display file
  std::string failure;   // when the run failed: the compiler's message, one line
  std::string warnings;  // the compiler's warnings, a line each (LF)
};

// Compiles the source `name` ("-" is the standard input). A name holding a blank or a control
// byte cannot be given to the compiler: false, and nothing is run.
bool compileSource(Platform& platform, std::string_view name, Compiled& compiled);

}  // namespace irtl::viewer
