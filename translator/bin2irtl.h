// The public interface of the binary-to-source translator library.
#pragma once

#include "platform/platform.h"

namespace irtl {

// Exit codes of a translator run.
enum TranslatorExit : int {
  kTranslatorDone = 0,
  kTranslatorUsage = 1,
  kTranslatorInputNotOpened = 2,
  kTranslatorOutputNotOpened = 3,
  kTranslatorReadError = 4,
  kTranslatorWriteError = 5,
};

// One whole run of bin2irtl over `platform` with the program's argument vector (argv[0] is the
// program's own name). Returns the exit code; never exits the process. Memory that runs out,
// where the standard library reports it too, ends it as memory for its blocks does ("Can't open
// INPFILE", code 2), its files closed and the output never put in place: no exception leaves it.
int runTranslator(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
