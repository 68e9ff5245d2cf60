// The public interface of the display-file compiler library: what the irtc program, the tests
// and the fuzzers use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/compile_events.h"
#include "platform/platform.h"

namespace irtl {

// Exit codes of a compiler run.
enum CompilerExit : int {
  kExitCompleted = 0,
  kExitDiskFull = 1,
  kExitAccessDenied = 2,
  kExitInputNotFound = 3,
  kExitUsage = 4,
  kExitReadError = 5,
};

// One whole run of irtc over `platform`: the banner, the command tail (the bytes after the
// program name), both passes, every message. Returns the exit code; never exits the process.
int runCompiler(Platform& platform, const uint8_t* tail, size_t length);

// The same run, telling `observer` what it meets and where.
int runCompiler(Platform& platform, const uint8_t* tail, size_t length, CompileObserver& observer);

// The command tail of a program invocation: the arguments after the program name, joined with
// single blanks.
std::string commandTail(int argc, const char* const* argv);

}  // namespace irtl
