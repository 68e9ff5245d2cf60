// The public interface of the decompiler library: what the irtldec program, the tests and the
// fuzzer use.
#pragma once

#include "platform/platform.h"
#include "toolkit/program_messages.h"

namespace irtl {

// Exit codes of a decompiler run.
enum DecompilerExit : int {
  kDecompiled = 0,
  kDecompilerUsage = toolkit::kUsageExit,  // the command line cannot be taken
  kDisplayNotOpened = 2,  // the display file cannot be opened, or its first read fails
  kSourceNotCreated = 3,  // the source file cannot be created, or names the display file
  kDisplayReadError = 4,  // a read fails later in the display file
  kSourceWriteError = 5,  // a write fails or is cut short
};

// One whole run of irtldec over `platform` with the program's argument vector (argv[0] is the
// program's own name). Returns the exit code; never exits the process.
int runDecompiler(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
