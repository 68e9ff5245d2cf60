#include "ansi/messages.h"

#include <string>

#include "toolkit/program_messages.h"

namespace irtl::ansi {

namespace {

constexpr std::string_view kHelp =
    "Usage: ans2irtl [OPTION]... ANSI-FILE [SOURCE-FILE]\n"
    "  or:  ans2irtl [OPTION]... -o DIRECTORY ANSI-FILE...\n"
    "Turn ANSI art into IRTL source whose display file shows the same screen: every\n"
    "cell the same glyph in the same attribute.\n"
    "\n"
    "With no SOURCE-FILE, or when it is -, the source goes to the standard output.\n"
    "An ANSI-FILE of - is read from the standard input. Options may come before or\n"
    "after the file names; after -- every argument is a file name.\n"
    "\n"
    "  -o DIRECTORY       write DIRECTORY/NAME.irt for each ANSI-FILE NAME.EXT\n"
    "  --columns N        the art is N columns wide (1 to 1024), whatever its SAUCE\n"
    "                     record says\n"
    "  --left N           show the 80 columns from column N on (1 to 1024)\n"
    "  --encoding cp437   read the art as PC characters\n"
    "  --encoding utf8    read the art as UTF-8 (by default UTF-8 art without a\n"
    "                     SAUCE record is found as such)\n"
    "  --info             show every field of the SAUCE record, the width and the\n"
    "                     rows, and exit\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 converted; 1 wrong command line; 2 the ANSI file cannot be opened\n"
    "or read; 3 the source file cannot be created, or names the ANSI file; 4 a write\n"
    "failed. With -o every file is converted; the first that fails gives the status.\n";

}  // namespace

std::string_view helpText() {
  return kHelp;
}

void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view detail) {
  toolkit::writeError(platform, kProgram, text, name, detail);
}

void writeWarning(Platform& platform, const Tally& tally, std::string_view text,
                  std::string_view file, std::string_view advice) {
  if (tally.count == 0) return;
  std::string line = "ans2irtl: warning: ";
  line.append(std::to_string(tally.count)).append(" ").append(text).append(", the first at ");
  line.append(file).append(":").append(std::to_string(tally.first.line)).append(":");
  line.append(std::to_string(tally.first.column));
  if (!advice.empty()) line.append("; ").append(advice);
  line.append("\n");
  toolkit::writeAll(platform, kStderrHandle, line);
}

void writeNote(Platform& platform, std::string_view text) {
  std::string line = "ans2irtl: note: ";
  line.append(text).append("\n");
  toolkit::writeAll(platform, kStderrHandle, line);
}

void writeWarning(Platform& platform, uint64_t count, std::string_view text) {
  if (count == 0) return;
  std::string line = "ans2irtl: warning: ";
  line.append(std::to_string(count)).append(" ").append(text).append("\n");
  toolkit::writeAll(platform, kStderrHandle, line);
}

}  // namespace irtl::ansi
