#include "ansi/command_line.h"

#include <algorithm>
#include <utility>

#include "ansi/art_pack.h"
#include "toolkit/arguments.h"
#include "toolkit/file_names.h"

namespace irtl::ansi {

namespace {

using toolkit::ArgumentKind;

enum Option : size_t { kInfo, kColumns, kLeft, kEncoding, kDirectory, kType, kWithText };

constexpr toolkit::KnownOption kOptions[] = {
    {"--info"},   {"--columns", true}, {"--left", true}, {"--encoding", true},
    {"-o", true}, {"--type", true},    {"--with-text"},
};

bool usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  return toolkit::refuse(line.request, problem, argument);
}

// Takes the value of an option that takes one; false (a usage error made) when it is wrong.
bool takeValue(CommandLine& line, size_t option, std::string_view value) {
  switch (option) {
    case kColumns:
    case kLeft:
    case kEncoding:
    case kType: {
      std::string_view problem = takeArtOption(kOptions[option].name, value, line.art);
      return problem.empty() || usageError(line, problem, value);
    }
    default:  // -o
      if (value.empty()) return usageError(line, "empty directory name after", "-o");
      line.directory = value;
      line.toDirectory = true;
      return true;
  }
}

// Every input of -o gives its own source file; an art pack's entries are seen to as they come.
bool sourcesApart(CommandLine& line) {
  std::vector<std::string> sources;
  for (std::string_view input : line.inputs) {
    if (input == "-") return usageError(line, "-o takes no standard input:", input);
    if (isPackName(input)) continue;
    sources.push_back(sourceInDirectory(line.directory, input));
  }
  std::sort(sources.begin(), sources.end());
  auto twice = std::adjacent_find(sources.begin(), sources.end());
  if (twice == sources.end()) return true;
  return usageError(line, "two ANSI files would be written to one source file:", *twice);
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line = CommandLine{};
  bool given[std::size(kOptions)] = {};
  toolkit::readCommandLine(
      line.request, argc, argv, kOptions, [&](const toolkit::Argument& argument) {
        if (argument.kind == toolkit::ArgumentKind::kName) {
          if (argument.text.empty()) return usageError(line, "empty file name", {});
          line.inputs.push_back(argument.text);
          return true;
        }
        if (argument.option == kInfo) {
          line.info = true;
          return true;
        }
        if (argument.option == kWithText) {
          line.withText = true;
          return true;
        }
        if (std::exchange(given[argument.option], true)) {
          return usageError(line, "given twice:", kOptions[argument.option].name);
        }
        return takeValue(line, argument.option, argument.value);
      });
  if (line.request.asked != toolkit::Asked::kRun) return;
  if (line.inputs.empty()) {
    usageError(line, "no ANSI file named", {});
  } else if (line.toDirectory) {
    if (line.info) {
      usageError(line, "--info writes no source files:", "-o");
    } else {
      sourcesApart(line);
    }
  } else if (line.inputs.size() > 2) {
    // Without -o the second name is the source file, and there is no third.
    usageError(line, "too many file names", line.inputs[2]);
  } else if (line.inputs.size() == 2) {
    if (line.info) {
      usageError(line, "--info takes no source file:", line.inputs[1]);
    } else {
      line.output = line.inputs[1];
      line.inputs.pop_back();
    }
  }
}

std::string sourceInDirectory(std::string_view directory, std::string_view input) {
  return toolkit::fileInDirectory(directory, input, ".irt");
}

}  // namespace irtl::ansi
