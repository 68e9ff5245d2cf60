// The command line of irtlview: options before or after the file name, "-" for the standard
// streams, "--" before a name that starts with "-".
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace irtl::viewer {

enum class Action { kView, kHelp, kVersion, kUsageError };
enum class Format { kTerminal, kText, kHtml };

struct CommandLine {
  Action action = Action::kUsageError;
  std::string_view input;  // a display file, or with `compile` an IRTL source; "-": stdin
  bool compile = false;    // --source
  bool ansi = false;       // --ansi-in: an ANSI art file
  Format format = Format::kTerminal;
  std::string_view htmlName;  // --html FILE; "-" is the standard output
  bool ice = false;
  screen::ViewSettings view;
  // kUsageError: what is wrong, and the argument it concerns (may be empty).
  std::string problem;
  std::string argument;
};

// Reads the arguments after argv[0] from left to right: the first --help or --version decides
// at once, as does the first wrong argument.
void parseCommandLine(int argc, const char* const* argv, CommandLine& line);

}  // namespace irtl::viewer
