#include "viewer/command_line.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "compiler/compile.h"
#include "language/keyword_table.h"
#include "picture/ansilove_library.h"
#include "screen/sauce_record.h"
#include "toolkit/arguments.h"
#include "toolkit/colour_choice.h"
#include "toolkit/file_names.h"
#include "toolkit/program_files.h"
#include "viewer/gallery.h"

namespace irtl::viewer {

namespace {

using toolkit::ArgumentKind;

// The speeds --baud takes, in bits a second, and the longest --pause-hold (an hour).
constexpr uint32_t kLeastBaud = 50;
constexpr uint32_t kMostBaud = 10000000;
constexpr uint32_t kMostHold = 360000;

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
  kAnsiIn,
  kPng,
  kAns,
  kFormat,
  kDirectory,
  kPage,
  kColor,
  kEncoding,
  kTitle,
  kAuthor,
  kGroup,
  kWatch,
  kColumns,
  kLeft,
  kType,
  kDisplay,
  kRunIn,
  // How pictures are drawn, and the gallery of a batch.
  kFont,
  kBits,
  kDosAspect,
  kScale,
  kIndex,
  // Playback at a modem's speed, and its animated picture.
  kBaud,
  kGif,
  kPauseHold,
};
constexpr toolkit::KnownOption kOptions[] = {
    {"--text"},           {"--ice"},          {"--show-codes"},
    {"--stop-at-pause"},  {"--html", true},   {"--rows", true},
    {"--set", true},      {"--source", true}, {"--ansi-in", true},
    {"--png", true},      {"--ans", true},    {"--format", true},
    {"-o", true},         {"--page", true},   {"--color", true},
    {"--encoding", true}, {"--title", true},  {"--author", true},
    {"--group", true},    {"--watch"},        {"--columns", true},
    {"--left", true},     {"--type", true},   {"--display", true},
    {"-C", true},         {"--font", true},   {"--bits", true},
    {"--dos-aspect"},     {"--scale", true},  {"--index"},
    {"--baud", true},     {"--gif", true},    {"--pause-hold", true},
};

bool usageError(CommandLine& line, std::string_view problem, std::string_view argument) {
  return toolkit::refuse(line.request, problem, argument);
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

// Each option given, for the checks that options make of each other.
struct Given {
  std::array<bool, std::size(kOptions)> option{};
  std::string_view formatOption;  // the first option that chose the output's format
  bool named = false;
};

// An option that chooses the format: another that chooses a different one excludes it.
bool chooseFormat(CommandLine& line, Given& given, std::string_view option, Format format) {
  if (!given.formatOption.empty() && line.format != format) {
    return usageError(
        line,
        std::string(given.formatOption) + " and " + std::string(option) + " exclude each other",
        {});
  }
  if (given.formatOption.empty()) given.formatOption = option;
  line.format = format;
  return true;
}

bool formatNamed(std::string_view text, Format* format) {
  constexpr std::pair<std::string_view, Format> kFormats[] = {{"text", Format::kText},
                                                              {"html", Format::kHtml},
                                                              {"png", Format::kPng},
                                                              {"gif", Format::kGif},
                                                              {"ans", Format::kAns}};
  for (const auto& [name, value] : kFormats) {
    if (text == name) {
      *format = value;
      return true;
    }
  }
  return false;
}

// The picture options go with --png and --gif (but for --dos-aspect, whose blended rows a GIF's
// 16 colours cannot hold), the gallery with a batch of pictures or web pages, and the gallery's
// name may not be a page's.
bool checkPictureOptions(CommandLine& line, const Given& given) {
  bool picture = line.format == Format::kPng || line.format == Format::kGif;
  for (Option option : {kFont, kBits, kDosAspect, kScale}) {
    if (given.option[option] && !picture) {
      return usageError(line, std::string(kOptions[option].name) + " goes with --png or --gif", {});
    }
  }
  if (given.option[kDosAspect] && line.format == Format::kGif) {
    return usageError(line,
                      "--dos-aspect goes with --png: its stretched rows take more colours than "
                      "the GIF's 16",
                      {});
  }
  if (!line.index) return true;
  if (line.directory.empty() || (!picture && line.format != Format::kHtml)) {
    return usageError(line, "--index goes with -o DIR and --format png, gif or html", {});
  }
  std::string gallery = galleryFileIn(line.directory);
  for (std::string_view input : line.inputs) {
    if (toolkit::fileInDirectory(line.directory, input, extensionOf(line.format)) == gallery) {
      return usageError(line, "--index: the gallery " + gallery + " would be the page of", input);
    }
  }
  return true;
}

// --baud paces the terminal view and times --gif; --pause-hold goes with --gif, which reads its
// input twice (first for the size of its picture) and so wants a file.
bool checkPlaybackOptions(CommandLine& line, const Given& given) {
  bool gif = line.format == Format::kGif;
  if (given.option[kBaud] && !gif && line.format != Format::kTerminal) {
    return usageError(line, "--baud and " + std::string(given.formatOption) + " exclude each other",
                      {});
  }
  if (given.option[kPauseHold] && !gif) return usageError(line, "--pause-hold goes with --gif", {});
  if (!gif) return true;
  if (line.baud == 0) line.baud = kGifBaud;
  for (std::string_view input : line.inputs) {
    if (input == toolkit::kStandardStream) {
      return usageError(line, "--gif wants a file, not the standard input (it reads it twice)", {});
    }
  }
  return true;
}

// A modem's speed: bits a second, written out (2400, 33600) or in thousands (56k).
bool readBaud(std::string_view text, uint32_t* baud) {
  uint32_t factor = 1;
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
    text.remove_suffix(1);
    factor = 1000;
  }
  uint32_t value = 0;
  if (!toolkit::readCount(text, kMostBaud / factor, &value)) return false;
  *baud = value * factor;
  return *baud >= kLeastBaud;
}

// Seconds with at most two decimals (2, 0.5, 1.25), up to an hour, in hundredths.
bool readHold(std::string_view text, uint32_t* centiseconds) {
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 4 || part.size() > 2 ||
      (point != std::string_view::npos && part.empty())) {
    return false;
  }
  uint32_t value = 0;
  for (std::string_view digits : {whole, part}) {
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
  }
  for (size_t i = part.size(); i < 2; ++i) value *= 10;
  if (value > kMostHold) return false;
  *centiseconds = value;
  return true;
}

bool takePictureOption(CommandLine& line, Option option, std::string_view value) {
  PictureRequest& picture = line.picture;
  switch (option) {
    case kFont:
      picture.font = picture::fontNamed(value);
      if (picture.font == nullptr) {
        return usageError(line, "--font wants one of " + picture::fontNames() + "; not", value);
      }
      // A build without pictures takes every font: it draws in none of them.
      if (picture.font->number == 0 && picture::kPicturesBuilt) {
        return usageError(line,
                          "--font: the libansilove these tools are built with (" ANSILOVE_VERSION
                          ") has no such font:",
                          value);
      }
      return true;
    case kBits:
      if (value != "8" && value != "9") return usageError(line, "--bits wants 8 or 9, not", value);
      picture.bits = static_cast<uint8_t>(value[0] - '0');
      return true;
    case kDosAspect:
      picture.dosAspect = true;
      return true;
    case kScale: {
      uint32_t scale = 0;
      if (!toolkit::readCount(value, picture::kMostScale, &scale)) {
        return usageError(line, "--scale wants a number of 1 to 8, not", value);
      }
      picture.scale = static_cast<uint8_t>(scale);
      return true;
    }
    default:
      line.index = true;
      return true;
  }
}

// The checks of options against each other, once all are read.
bool checkTogether(CommandLine& line, const Given& given) {
  auto has = [&](Option option) { return given.option[option]; };
  if (!given.named) return usageError(line, "no display file named", {});
  if (has(kStopAtPause) && has(kPage)) {
    return usageError(line, "--stop-at-pause and --page exclude each other", {});
  }
  if (!line.directory.empty()) {
    if (!line.outputName.empty()) {
      return usageError(line, std::string(given.formatOption) + " and -o exclude each other", {});
    }
    if (line.format == Format::kTerminal) {
      return usageError(line, "-o DIR wants --format png, gif, ans, html or text", {});
    }
  } else if (line.inputs.size() > 1) {
    return usageError(line, "more than one file named:", line.inputs[1]);
  }
  if (line.kind != InputKind::kFound && line.inputs.size() > 1) {
    return usageError(line, "more than one file named:", line.inputs[1]);
  }
  if (line.format != Format::kAns) {
    for (Option option : {kEncoding, kTitle, kAuthor, kGroup}) {
      if (has(option)) {
        return usageError(line, std::string(kOptions[option].name) + " goes with --ans", {});
      }
    }
  }
  // --type says that the files are art; --columns and --left want art among them.
  if (has(kType) && line.kind == InputKind::kFound) line.kind = InputKind::kArt;
  bool art = std::any_of(line.inputs.begin(), line.inputs.end(), [&](std::string_view input) {
    return decideInputKind(line.kind, input) == InputKind::kArt;
  });
  if (!art) {
    for (Option option : {kColumns, kLeft, kType}) {
      if (has(option)) {
        return usageError(line, std::string(kOptions[option].name) + " goes with --ansi-in", {});
      }
    }
  }
  if (line.utf8) {
    for (Option option : {kTitle, kAuthor, kGroup}) {
      if (has(option)) {
        return usageError(line,
                          std::string(kOptions[option].name) +
                              " goes with the SAUCE record, which --encoding utf8 leaves out",
                          {});
      }
    }
  }
  if (line.watch) {
    if (line.format != Format::kTerminal && line.format != Format::kText) {
      return usageError(
          line, "--watch and " + std::string(given.formatOption) + " exclude each other", {});
    }
    if (!line.directory.empty()) return usageError(line, "--watch and -o exclude each other", {});
    if (line.inputs[0] == "-") {
      return usageError(line, "--watch wants a file, not the standard input", {});
    }
  }
  return checkPictureOptions(line, given) && checkPlaybackOptions(line, given);
}

// A SAUCE field: a longer value is cut to the `most` bytes the record holds, with a warning.
void sauceField(CommandLine& line, std::string_view option, std::string_view value, size_t most,
                std::optional<std::string_view>* field) {
  if (value.size() > most) {
    value = value.substr(0, most);
    line.warnings.push_back(
        {std::string(option) + " takes at most " + std::to_string(most) + " bytes; cut to:",
         value});
  }
  *field = value;
}

// One of the options; false (a usage error made) when it cannot be taken.
bool takeOption(CommandLine& line, Given& given, std::array<bool, 256>& samplesGiven,
                const toolkit::Argument& argument) {
  std::string_view value = argument.value;
  std::string_view name = kOptions[argument.option].name;
  Option option = static_cast<Option>(argument.option);
  bool again = std::exchange(given.option[option], true);
  if (again && kOptions[option].takesValue && option != kSet && option != kRunIn) {
    return usageError(line, "given twice:", name);
  }
  switch (option) {
    case kText:
      if (!chooseFormat(line, given, name, Format::kText)) return false;
      break;
    case kIce:
      line.ice = true;
      break;
    case kShowCodes:
      line.view.showCodes = true;
      break;
    case kStopAtPause:
      line.page = 1;
      break;
    case kHtml:
    case kPng:
    case kAns:
    case kGif:
      if (!chooseFormat(line, given, name,
                        option == kHtml  ? Format::kHtml
                        : option == kPng ? Format::kPng
                        : option == kGif ? Format::kGif
                                         : Format::kAns)) {
        return false;
      }
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.outputName = value;
      break;
    case kFormat: {
      Format format;
      if (!formatNamed(value, &format)) {
        return usageError(line, "--format wants text, html, png, gif or ans, not", value);
      }
      if (!chooseFormat(line, given, name, format)) return false;
      break;
    }
    case kDirectory:
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.directory = value;
      break;
    case kPage:
      if (!toolkit::readCount(value, UINT32_MAX, &line.page)) {
        return usageError(line, "--page wants a number of 1 or more, not", value);
      }
      break;
    case kColor:
      return toolkit::readColourChoice(value, &line.colour) ||
             usageError(line, toolkit::kColourProblem, value);
    case kEncoding:
      if (value != "utf8" && value != "cp437") {
        return usageError(line, "--encoding wants cp437 or utf8, not", value);
      }
      line.utf8 = value == "utf8";
      break;
    case kTitle:
      sauceField(line, name, value, screen::sauce_layout::kTitleSize, &line.title);
      break;
    case kAuthor:
      sauceField(line, name, value, screen::sauce_layout::kAuthorSize, &line.author);
      break;
    case kGroup:
      sauceField(line, name, value, screen::sauce_layout::kGroupSize, &line.group);
      break;
    case kWatch:
      line.watch = true;
      break;
    case kRunIn:
      // An empty one changes nothing.
      if (!value.empty()) line.runIn = nameInDirectory(line.runIn, value);
      break;
    case kColumns:
    case kLeft:
    case kType: {
      std::string_view problem = ansi::takeArtOption(name, value, line.art);
      return problem.empty() || usageError(line, problem, value);
    }
    case kRows:
      if (!toolkit::readCount(value, screen::kMaxRows, &line.view.rows)) {
        return usageError(line, "--rows wants a number of 1 to 65536, not", value);
      }
      break;
    case kSet:
      switch (parseSample(value, line.view, samplesGiven)) {
        case Sample::kSet:
          return true;
        case Sample::kWrong:
          return usageError(line, "--set wants FIELD=VALUE with a field keyword, not", value);
        case Sample::kTwice:
          return usageError(line, "a field given twice:", value);
      }
      break;
    case kSource:
    case kAnsiIn:
    case kDisplay:
      if (given.named) {
        return usageError(line, "more than one file named:", value);
      }
      if (value.empty()) return usageError(line, "empty file name after", name);
      line.inputs.push_back(value);
      line.kind = option == kSource   ? InputKind::kSource
                  : option == kAnsiIn ? InputKind::kArt
                                      : InputKind::kDisplay;
      given.named = true;
      break;
    case kFont:
    case kBits:
    case kDosAspect:
    case kScale:
    case kIndex:
      return takePictureOption(line, option, value);
    case kBaud:
      if (!readBaud(value, &line.baud)) {
        return usageError(line, "--baud wants bits a second, 50 to 10000000 (or 56k), not", value);
      }
      break;
    case kPauseHold:
      if (!readHold(value, &line.pauseHoldCentiseconds)) {
        return usageError(
            line, "--pause-hold wants seconds, 0 to 3600 with at most two decimals, not", value);
      }
      break;
  }
  return true;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv, CommandLine& line) {
  Given given;
  std::array<bool, 256> samplesGiven{};
  toolkit::readCommandLine(line.request, argc, argv, kOptions,
                           [&](const toolkit::Argument& argument) {
                             if (argument.kind == ArgumentKind::kOption) {
                               return takeOption(line, given, samplesGiven, argument);
                             }
                             // Several names are for -o, which may come after them: that is decided
                             // at the end.
                             if (line.kind != InputKind::kFound) {
                               return usageError(line, "more than one file named:", argument.text);
                             }
                             if (argument.text.empty())
                               return usageError(line, "empty file name", {});
                             line.inputs.push_back(argument.text);
                             given.named = true;
                             return true;
                           });
  if (line.request.asked == toolkit::Asked::kRun) checkTogether(line, given);
}

}  // namespace irtl::viewer
