// Compiling an IRTL source in memory: irtc runs as it always does (both passes, includes and
// copies opened through the platform), but the display file it writes stays in memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::viewer {

// Which of the files a compile opened is the one an output name denotes.
enum class OpenedOutput { kNone, kSource, kIncludedOrCopied };

struct Compiled {
  int exitCode = -1;     // the compiler's exit code
  std::string display;   // the display file
  std::string failure;   // when the run failed: the compiler's message, one line
  std::string warnings;  // the compiler's warnings, a line each (LF)
  OpenedOutput openedOutput = OpenedOutput::kNone;
};

// Compiles the source `name` ("-" is the standard input). A name holding a blank or a control
// byte cannot be given to the compiler: false, and nothing is run. When `output` is not empty,
// `openedOutput` tells whether the compile opened the file it names, so that writing there
// would destroy the source or a file it includes or copies.
bool compileSource(Platform& platform, std::string_view name, std::string_view output,
                   Compiled& compiled);

}  // namespace irtl::viewer
