#include "ansi/command_line.h"

#include "toolkit/arguments.h"

namespace irtl::ansi {

namespace {

using toolkit::ArgumentKind;

constexpr toolkit::OptionSpec kOptions[] = {{"--info"}};

void usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line = CommandLine{};
  bool info = false;
  int names = 0;
  toolkit::ArgumentReader reader;
  toolkit::startArguments(reader, argc, argv, kOptions);
  for (toolkit::Argument argument = toolkit::nextArgument(reader);
       argument.kind != ArgumentKind::kEnd; argument = toolkit::nextArgument(reader)) {
    switch (argument.kind) {
      case ArgumentKind::kHelp:
        line.action = Action::kHelp;
        return;
      case ArgumentKind::kVersion:
        line.action = Action::kVersion;
        return;
      case ArgumentKind::kName:
        if (argument.text.empty()) return usageError(line, "empty file name", {});
        if (names == 2) return usageError(line, "too many file names", argument.text);
        (names++ == 0 ? line.input : line.output) = argument.text;
        break;
      case ArgumentKind::kOption:  // --info
        info = true;
        break;
      default:
        return usageError(line, "unknown option", argument.text);
    }
  }
  if (names == 0) return usageError(line, "no ANSI file named", {});
  if (info && names == 2) return usageError(line, "--info takes no source file:", line.output);
  line.action = info ? Action::kInfo : Action::kConvert;
}

}  // namespace irtl::ansi
