// The command line of ans2irtl: options before or after the file names, "-" for the standard
// streams, "--" before a name that starts with "-".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ansi/art_reader.h"
#include "toolkit/arguments.h"

namespace irtl::ansi {

struct CommandLine {
  toolkit::Request request;  // Asked::kRun: convert, or with `info` show the SAUCE record
  bool info = false;         // --info
  bool withText = false;     // --with-text: an art pack's text (FILE_ID.DIZ, .NFO) is converted too
  // The art files ("-": the standard input; PACK:PATH an entry of a ZIP pack; a pack itself
  // with -o or --info): one, or with -o any number.
  std::vector<std::string_view> inputs;
  std::string_view output;     // the source file; empty or "-": the standard output
  std::string_view directory;  // -o: each source goes there, named after its ANSI file
  bool toDirectory = false;
  ArtOptions art;  // --columns, --left, --encoding, --type
};

// Reads the arguments after argv[0]; the first --help or --version decides at once, as does the
// first wrong argument.
void parseCommandLine(int argc, const char* const* argv, CommandLine& line);

// The source file that -o writes for `input` in `directory`: DIRECTORY/NAME.irt, NAME being the
// input's last path component without its extension.
std::string sourceInDirectory(std::string_view directory, std::string_view input);

}  // namespace irtl::ansi
