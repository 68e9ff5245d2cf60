#include "decompiler/command_line.h"

namespace irtl::decompiler {

namespace {

CommandLine usageError(std::string_view problem, std::string_view argument) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
  return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::string_view names[2];
  int count = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (isOption) {
      if (argument == "--") {
        optionsEnded = true;
      } else if (argument == "--help") {
        CommandLine line;
        line.action = Action::kHelp;
        return line;
      } else if (argument == "--version") {
        CommandLine line;
        line.action = Action::kVersion;
        return line;
      } else {
        return usageError("unknown option", argument);
      }
      continue;
    }
    if (count == 2) return usageError("too many file names", argument);
    names[count++] = argument;
  }
  if (count == 0) return usageError("no display file named", {});
  if (names[0].empty()) return usageError("empty file name", {});
  if (count == 2 && names[1].empty()) return usageError("empty file name", {});

  CommandLine line;
  line.action = Action::kDecompile;
  line.input = names[0];
  line.output = count == 2 ? names[1] : std::string_view("-");
  return line;
}

}  // namespace irtl::decompiler
