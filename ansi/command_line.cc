#include "ansi/command_line.h"

namespace irtl::ansi {

namespace {

void usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line = CommandLine{};
  bool optionsEnded = false;
  bool info = false;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (argument.empty()) return usageError(line, "empty file name", {});
      if (names == 2) return usageError(line, "too many file names", argument);
      (names++ == 0 ? line.input : line.output) = argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      line.action = Action::kHelp;
      return;
    } else if (argument == "--version") {
      line.action = Action::kVersion;
      return;
    } else if (argument == "--info") {
      info = true;
    } else {
      return usageError(line, "unknown option", argument);
    }
  }
  if (names == 0) return usageError(line, "no ANSI file named", {});
  if (info && names == 2) return usageError(line, "--info takes no source file:", line.output);
  line.action = info ? Action::kInfo : Action::kConvert;
}

}  // namespace irtl::ansi
