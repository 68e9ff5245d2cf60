#include "viewer/command_line.h"

#include <array>
#include <utility>

#include "language/keyword_table.h"
#include "toolkit/arguments.h"

namespace irtl::viewer {

namespace {

using toolkit::ArgumentKind;

// The options, in the order of Option.
enum Option : uint8_t {
  kText,
  kIce,
  kShowCodes,
  kStopAtPause,
  kHtml,
  kRows,
  kSet,
  kSource,
  kAnsiIn
};
constexpr toolkit::OptionSpec kOptions[] = {
    {"--text"},       {"--ice"},       {"--show-codes"},   {"--stop-at-pause"}, {"--html", true},
    {"--rows", true}, {"--set", true}, {"--source", true}, {"--ansi-in", true},
};

void usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
}

// --set NAME=VALUE: NAME is a field keyword (the group after 0x06), in any case. `given` marks
// the fields set so far: a field set twice is a usage error.
enum class Sample { kSet, kWrong, kTwice };
Sample parseSample(std::string_view text, screen::ViewSettings& view,
                   std::array<bool, 256>& given) {
  size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals > 12) return Sample::kWrong;
  uint8_t word[12];
  for (size_t i = 0; i < equals; ++i) {
    char c = text[i];
    word[i] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const Keyword* keyword = findKeyword(word, equals);
  if (keyword == nullptr || keyword->group != KeywordGroup::kGroup06) return Sample::kWrong;
  if (std::exchange(given[keyword->code], true)) return Sample::kTwice;
  view.samples[keyword->code] = std::string(text.substr(equals + 1));
  return Sample::kSet;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  line.action = Action::kView;
  bool named = false;
  bool text = false;
  bool html = false;
  bool rows = false;
  std::array<bool, 256> samplesGiven{};
  toolkit::ArgumentReader reader;
  toolkit::startArguments(reader, argc, argv, kOptions);
  for (toolkit::Argument argument = toolkit::nextArgument(reader);
       argument.kind != ArgumentKind::kEnd; argument = toolkit::nextArgument(reader)) {
    std::string_view value = argument.value;
    switch (argument.kind) {
      case ArgumentKind::kHelp:
        line.action = Action::kHelp;
        return;
      case ArgumentKind::kVersion:
        line.action = Action::kVersion;
        return;
      case ArgumentKind::kName:
        if (named) return usageError(line, "more than one file named:", argument.text);
        if (argument.text.empty()) return usageError(line, "empty file name", {});
        line.input = argument.text;
        named = true;
        continue;
      case ArgumentKind::kMissingValue:
        return usageError(line, "a value is missing after", argument.text);
      case ArgumentKind::kUnknownOption:
      case ArgumentKind::kEnd:
        return usageError(line, "unknown option", argument.text);
      case ArgumentKind::kOption:
        break;
    }
    std::string_view name = kOptions[argument.option].name;
    switch (static_cast<Option>(argument.option)) {
      case kText:
        text = true;
        break;
      case kIce:
        line.ice = true;
        break;
      case kShowCodes:
        line.view.showCodes = true;
        break;
      case kStopAtPause:
        line.view.stopAtPause = true;
        break;
      case kHtml:
        if (std::exchange(html, true)) return usageError(line, "given twice:", name);
        if (value.empty()) return usageError(line, "empty file name after", name);
        line.htmlName = value;
        break;
      case kRows:
        if (std::exchange(rows, true)) return usageError(line, "given twice:", name);
        if (!toolkit::readCount(value, screen::kMaxRows, &line.view.rows)) {
          return usageError(line, "--rows wants a number of 1 to 65536, not", value);
        }
        break;
      case kSet:
        switch (parseSample(value, line.view, samplesGiven)) {
          case Sample::kSet:
            break;
          case Sample::kWrong:
            return usageError(line, "--set wants FIELD=VALUE with a field keyword, not", value);
          case Sample::kTwice:
            return usageError(line, "a field given twice:", value);
        }
        break;
      case kSource:
      case kAnsiIn:
        if (named) return usageError(line, "more than one file named:", value);
        if (value.empty()) return usageError(line, "empty file name after", name);
        line.input = value;
        line.compile = argument.option == kSource;
        line.ansi = argument.option == kAnsiIn;
        named = true;
        break;
    }
  }
  if (text && html) return usageError(line, "--text and --html exclude each other", {});
  if (!named) return usageError(line, "no display file named", {});
  line.format = html ? Format::kHtml : text ? Format::kText : Format::kTerminal;
}

}  // namespace irtl::viewer
