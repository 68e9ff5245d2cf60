// The public interface of the source checker library.
#pragma once

#include "platform/platform.h"

namespace irtl {

enum CheckerExit : int {
  kCheckClean = 0,       // nothing at warning level
  kCheckWarnings = 1,    // warnings found (or a usage error)
  kCheckUnreadable = 2,  // the source cannot be read
};

// One whole run of irtlcheck with the program's argument vector. Findings and the summary go to
// the standard output, errors to the standard error stream. Nothing is written anywhere else.
int runChecker(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
