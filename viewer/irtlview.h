// The public interface of the viewer library: what the irtlview program and the tests use.
#pragma once

#include "platform/platform.h"
#include "toolkit/program_messages.h"

namespace irtl {

// Exit codes of a viewer run.
enum ViewerExit : int {
  kViewed = 0,
  kViewerUsage = toolkit::kUsageExit,  // the command line cannot be taken
  kViewerInputFailed = 2,              // the input cannot be opened, read or compiled
  kViewerOutputFailed = 3,  // the output cannot be created or written, or names the input
};

// One whole run of irtlview over `platform` with the program's argument vector (argv[0] is the
// program's own name). Returns the exit code; never exits the process.
int runViewer(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
