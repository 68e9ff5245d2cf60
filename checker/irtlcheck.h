// The public interface of the source checker library.
#pragma once

#include "platform/platform.h"

namespace irtl {

enum CheckerExit : int {
  kCheckClean = 0,       // nothing at warning level
  kCheckWarnings = 1,    // warnings found
  kCheckUnreadable = 2,  // the source cannot be read, or memory ran out
  // The command line is wrong. Not the usage code of the other programs (toolkit::kUsageExit):
  // 1 tells that warnings were found.
  kCheckUsage = 2,
  kCheckNotWritten = 3,  // the report cannot be written (a full disk, a closed output)
};

// One whole run of irtlcheck with the program's argument vector. Findings and the summary go to
// the standard output, errors to the standard error stream. Nothing is written anywhere else.
int runChecker(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
