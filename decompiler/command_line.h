// The command line of irtldec: options anywhere, up to two file names, "-" for a standard
// stream, "--" before names that start with "-".
#pragma once

#include <string_view>

#include "toolkit/arguments.h"

namespace irtl::decompiler {

struct CommandLine {
  toolkit::Request request;  // Asked::kRun: decompile
  std::string_view input;    // "-" for the standard input
  std::string_view output;   // "-" (also when no name is given) for the standard output
};

// Reads the arguments after argv[0] from left to right: the first --help or --version decides
// at once, as does the first unknown option.
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace irtl::decompiler
