// The public interface of the display-file compiler library: irtc's run over a command tail,
// what the irtc program and the tests of the tail use, and what the tools ask of names before
// they compile (compile.h: the compile itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/compile.h"
#include "compiler/compile_events.h"
#include "platform/platform.h"

namespace irtl {

// One whole run of irtc over `platform`: the banner, the command tail (the bytes after the
// program name), both passes, every message. Returns the exit code; never exits the process.
// Every file it opens is closed again (a named output that was not committed stays waiting for
// the platform's discardOutputs), and memory that runs out ends it with irtc's "Not enough
// memory" and kExitAccessDenied: no exception leaves any of these runs.
int runCompiler(Platform& platform, const uint8_t* tail, size_t length);

// The same run, telling `observer` what it meets and where.
int runCompiler(Platform& platform, const uint8_t* tail, size_t length, CompileObserver& observer);

// One whole run of the irtc program over its argument vector (argv[0] is the program's name):
// the run above over the command tail that the arguments make, joined with single blanks. But
// an argument holding two words (a byte of 0x20 or below between bytes above it) ends the run
// after the banner with "File names with blanks are not supported" and exit code 4, before
// anything is opened; and --help or --version as the only argument, when no file has that name,
// writes the usage text (standard error) or the version line (standard output), exit code 0.
int runCompiler(Platform& platform, int argc, const char* const* argv);

// What the command tail makes of a file name. It names the console when, without a drive prefix
// (one byte and ':') and without everything from its first '.', it is "con" in any mix of case.
// It fits the tail as one word when it holds no byte of 0x20 or below, which separates words.
// A program's "-" (the standard input) is the word "con".
bool namesConsole(std::string_view name);
bool fitsCommandTail(std::string_view name);
std::string_view inputWord(std::string_view name);

}  // namespace irtl
