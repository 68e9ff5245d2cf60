// The command line of ans2irtl: options before or after the file names, "-" for the standard
// streams, "--" before a name that starts with "-".
#pragma once

#include <string>
#include <string_view>

namespace irtl::ansi {

enum class Action { kConvert, kInfo, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kUsageError;
  std::string_view input;   // the ANSI file; "-": the standard input
  std::string_view output;  // the source file; empty or "-": the standard output
  // kUsageError: what is wrong, and the argument it concerns (may be empty).
  std::string problem;
  std::string argument;
};

// Reads the arguments after argv[0]; the first --help or --version decides at once, as does the
// first wrong argument.
void parseCommandLine(int argc, const char* const* argv, CommandLine& line);

}  // namespace irtl::ansi
