#include "ansi/command_line.h"

#include <algorithm>
#include <utility>

#include "toolkit/arguments.h"

namespace irtl::ansi {

namespace {

using toolkit::ArgumentKind;

enum Option : size_t { kInfo, kColumns, kLeft, kEncoding, kDirectory };

constexpr toolkit::OptionSpec kOptions[] = {
    {"--info"}, {"--columns", true}, {"--left", true}, {"--encoding", true}, {"-o", true},
};

void usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
}

// Takes the value of an option that takes one; false (a usage error made) when it is wrong.
bool takeValue(CommandLine& line, size_t option, std::string_view value) {
  switch (option) {
    case kColumns:
      if (toolkit::readCount(value, kMaxWidth, &line.art.columns)) return true;
      usageError(line, "--columns wants a number of 1 to 1024, not", value);
      return false;
    case kLeft:
      if (toolkit::readCount(value, kMaxWidth, &line.art.left)) {
        --line.art.left;  // counted from 0 in the screen
        return true;
      }
      usageError(line, "--left wants a column of 1 to 1024, not", value);
      return false;
    case kEncoding:
      if (value == "cp437" || value == "utf8") {
        line.art.encoding = value == "utf8" ? InputEncoding::kUtf8 : InputEncoding::kPc;
        return true;
      }
      usageError(line, "--encoding wants cp437 or utf8, not", value);
      return false;
    default:  // -o
      if (value.empty()) {
        usageError(line, "empty directory name after", "-o");
        return false;
      }
      line.directory = value;
      line.toDirectory = true;
      return true;
  }
}

// Every input of -o gives its own source file.
bool sourcesApart(CommandLine& line) {
  std::vector<std::string> sources;
  for (std::string_view input : line.inputs) {
    if (input == "-") {
      usageError(line, "-o takes no standard input:", input);
      return false;
    }
    sources.push_back(sourceInDirectory(line.directory, input));
  }
  std::sort(sources.begin(), sources.end());
  auto twice = std::adjacent_find(sources.begin(), sources.end());
  if (twice == sources.end()) return true;
  usageError(line, "two ANSI files would be written to one source file:", *twice);
  return false;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line = CommandLine{};
  bool info = false;
  bool given[std::size(kOptions)] = {};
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
        line.inputs.push_back(argument.text);
        break;
      case ArgumentKind::kOption:
        if (argument.option == kInfo) {
          info = true;
          break;
        }
        if (std::exchange(given[argument.option], true)) {
          return usageError(line, "given twice:", kOptions[argument.option].name);
        }
        if (!takeValue(line, argument.option, argument.value)) return;
        break;
      case ArgumentKind::kMissingValue:
        return usageError(line, "a value is missing after", argument.text);
      default:
        return usageError(line, "unknown option", argument.text);
    }
  }
  if (line.inputs.empty()) return usageError(line, "no ANSI file named", {});
  if (line.toDirectory) {
    if (info) return usageError(line, "--info writes no source files:", "-o");
    if (!sourcesApart(line)) return;
  } else {
    // Without -o the second name is the source file, and there is no third.
    if (line.inputs.size() > 2) return usageError(line, "too many file names", line.inputs[2]);
    if (line.inputs.size() == 2) {
      if (info) return usageError(line, "--info takes no source file:", line.inputs[1]);
      line.output = line.inputs[1];
      line.inputs.pop_back();
    }
  }
  line.action = info ? Action::kInfo : Action::kConvert;
}

std::string sourceInDirectory(std::string_view directory, std::string_view input) {
  std::string_view name = input.substr(input.find_last_of('/') + 1);
  // The last extension goes; a name that starts with its only dot keeps it.
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string source(directory);
  if (!source.ends_with('/')) source.push_back('/');
  return source.append(name).append(".irt");
}

}  // namespace irtl::ansi
