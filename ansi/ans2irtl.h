// The public interface of the ANSI art converter: what the ans2irtl program and the tests use.
#pragma once

#include "platform/platform.h"
#include "toolkit/program_messages.h"

namespace irtl {

// Exit codes of a conversion.
enum AnsiExit : int {
  kAnsiConverted = 0,
  kAnsiUsage = toolkit::kUsageExit,  // the command line cannot be taken
  kAnsiInputFailed = 2,              // the ANSI file cannot be opened or read
  kAnsiOutputFailed = 3,             // the source file cannot be created, or names the ANSI file
  kAnsiWriteFailed = 4,              // a write failed or was cut short
};

// One whole run of ans2irtl over `platform` with the program's argument vector (argv[0] is the
// program's own name). Returns the exit code; never exits the process.
int runAnsiConverter(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
