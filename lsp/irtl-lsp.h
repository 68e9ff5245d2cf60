// The public interface of the language server library: what the irtl-lsp program, the tests and
// the fuzzer use.
#pragma once

#include "platform/platform.h"

namespace irtl {

enum LanguageServerExit : int {
  kServerDone = 0,         // exit came after shutdown (or the input ended after it)
  kServerNotShutDown = 1,  // exit, or the end of the input, before shutdown; a wrong command line
  kServerFailed = 2,       // a message could not be written (nobody reads), or memory ran out
};

// One whole run of irtl-lsp with the program's argument vector: messages from the standard
// input, replies and notifications on the standard output, until exit or the end of the input.
// Never exits the process; no input ends the run but the exit notification and the input's end.
int runLanguageServer(Platform& platform, int argc, const char* const* argv);

}  // namespace irtl
