#include "viewer/command_line.h"

#include <array>
#include <utility>

#include "language/keyword_table.h"

namespace irtl::viewer {

namespace {

void usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  line.action = Action::kUsageError;
  line.problem = problem;
  line.argument = argument;
}

// --rows: 1 to kMaxRows, decimal digits only.
bool parseRows(std::string_view text, uint32_t* rows) {
  if (text.empty() || text.size() > 6) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > screen::kMaxRows) return false;
  *rows = value;
  return true;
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
  bool optionsEnded = false;
  bool named = false;
  bool text = false;
  bool html = false;
  bool rows = false;
  std::array<bool, 256> samplesGiven{};
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (named) return usageError(line, "more than one file named:", argument);
      if (argument.empty()) return usageError(line, "empty file name", {});
      line.input = argument;
      named = true;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Options that take a value: "--name VALUE" or "--name=VALUE".
    std::string_view name = argument;
    std::string_view value;
    bool hasValue = false;
    if (size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      hasValue = true;
    }
    bool takesValue = name == "--html" || name == "--rows" || name == "--set" ||
                      name == "--source" || name == "--ansi-in";
    if (takesValue && !hasValue) {
      if (i + 1 == argc) return usageError(line, "a value is missing after", argument);
      value = argv[++i] != nullptr ? argv[i] : "";
      hasValue = true;
    }
    if (!takesValue && hasValue) return usageError(line, "unknown option", argument);

    if (name == "--help") {
      line.action = Action::kHelp;
      return;
    } else if (name == "--version") {
      line.action = Action::kVersion;
      return;
    } else if (name == "--text") {
      text = true;
    } else if (name == "--ice") {
      line.ice = true;
    } else if (name == "--show-codes") {
      line.view.showCodes = true;
    } else if (name == "--stop-at-pause") {
      line.view.stopAtPause = true;
    } else if (name == "--html") {
      if (std::exchange(html, true)) return usageError(line, "given twice:", name);
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.htmlName = value;
    } else if (name == "--rows") {
      if (std::exchange(rows, true)) return usageError(line, "given twice:", name);
      if (!parseRows(value, &line.view.rows)) {
        return usageError(line, "--rows wants a number of 1 to 65536, not", value);
      }
    } else if (name == "--set") {
      switch (parseSample(value, line.view, samplesGiven)) {
        case Sample::kSet:
          break;
        case Sample::kWrong:
          return usageError(line, "--set wants FIELD=VALUE with a field keyword, not", value);
        case Sample::kTwice:
          return usageError(line, "a field given twice:", value);
      }
    } else if (name == "--source") {
      if (named) return usageError(line, "more than one file named:", value);
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.input = value;
      line.compile = true;
      named = true;
    } else if (name == "--ansi-in") {
      if (named) return usageError(line, "more than one file named:", value);
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.input = value;
      line.ansi = true;
      named = true;
    } else {
      return usageError(line, "unknown option", argument);
    }
  }
  if (text && html) return usageError(line, "--text and --html exclude each other", {});
  if (!named) return usageError(line, "no display file named", {});
  line.format = html ? Format::kHtml : text ? Format::kText : Format::kTerminal;
}

}  // namespace irtl::viewer
