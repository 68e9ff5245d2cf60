// The command line of irtlview: options before or after the file names, "-" for the standard
// streams, "--" before a name that starts with "-".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/art_options.h"
#include "screen/screen.h"
#include "toolkit/arguments.h"
#include "toolkit/colour_choice.h"
#include "viewer/input_kind.h"
#include "viewer/picture_choice.h"

namespace irtl::viewer {

enum class Format { kTerminal, kText, kHtml, kPng, kAns, kGif };
// ".png", ".ans", ".html", ".txt", ".gif".
std::string_view extensionOf(Format format);

struct CommandLine {
  toolkit::Request request;  // Asked::kRun: view
  // Display files, IRTL sources or art ("-" is the standard input), each of the kind its name
  // tells (decideInputKind) unless `kind` says it. More than one only with an output directory.
  std::vector<std::string_view> inputs;
  // --display, --source or --ansi-in (each with one file), or --type (art); else kFound.
  InputKind kind = InputKind::kFound;
  Format format = Format::kTerminal;
  std::string_view outputName;  // --html/--png/--ans/--gif FILE; "-" or empty: the standard output
  std::string_view directory;   // -o DIR: DIR/NAME.EXT for each input
  // -C DIR, each taken from where the one before left: the run takes every name from there
  // (empty: from the current directory).
  std::string runIn;
  bool ice = false;
  uint32_t page = 0;  // --page N (--stop-at-pause: 1); 0: every page
  toolkit::ColourChoice colour = toolkit::ColourChoice::kAuto;
  bool utf8 = false;  // --encoding utf8
  // --title, --author, --group: the fields of the SAUCE record, cut to what it holds; unset
  // where not given, and the input's record gives them.
  std::optional<std::string_view> title;
  std::optional<std::string_view> author;
  std::optional<std::string_view> group;
  bool watch = false;
  ansi::ArtOptions art;  // --columns, --left, --type: how the --ansi-in art is read
  screen::ViewSettings view;
  // --font, --bits, --dos-aspect, --scale: how --png draws; --index: the gallery of -o DIR.
  PictureRequest picture;
  bool index = false;
  // --baud N: the bits a second of the modem that the terminal view is paced as (0: not
  // paced) and that --gif is timed by; --pause-hold: how long --gif shows a pause.
  uint32_t baud = 0;
  uint32_t pauseHoldCentiseconds = 200;
  // What the options given could not take whole: "TEXT" and the value it ends with, for
  // "irtlview: warning: TEXT VALUE" before the view.
  struct Warning {
    std::string text;
    std::string_view value;
  };
  std::vector<Warning> warnings;
};

// --gif is timed as a modem of this speed carries the screen when no --baud is given.
inline constexpr uint32_t kGifBaud = 9600;

// --watch reads its files again at each change, and --gif reads its input twice: a FIFO would
// wait for another writer, so only regular files are opened.
inline bool readsRegularFilesOnly(const CommandLine& line) {
  return line.watch || line.format == Format::kGif;
}

// Reads the arguments after argv[0] from left to right: the first --help or --version decides
// at once, as does the first wrong argument.
void parseCommandLine(int argc, const char* const* argv, CommandLine& line);

}  // namespace irtl::viewer
