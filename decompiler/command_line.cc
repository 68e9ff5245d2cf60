#include "decompiler/command_line.h"

#include "toolkit/arguments.h"

namespace irtl::decompiler {

namespace {

using toolkit::ArgumentKind;

CommandLine usageError(std::string_view problem, std::string_view argument) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
  return line;
}

CommandLine only(Action action) {
  CommandLine line;
  line.action = action;
  return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::string_view names[2];
  int count = 0;
  toolkit::ArgumentReader reader;
  toolkit::startArguments(reader, argc, argv, {});
  for (toolkit::Argument argument = toolkit::nextArgument(reader);
       argument.kind != ArgumentKind::kEnd; argument = toolkit::nextArgument(reader)) {
    switch (argument.kind) {
      case ArgumentKind::kHelp:
        return only(Action::kHelp);
      case ArgumentKind::kVersion:
        return only(Action::kVersion);
      case ArgumentKind::kName:
        if (count == 2) return usageError("too many file names", argument.text);
        names[count++] = argument.text;
        break;
      default:  // irtldec takes no other option
        return usageError("unknown option", argument.text);
    }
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
