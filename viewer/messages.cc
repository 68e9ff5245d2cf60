#include "viewer/messages.h"

#include <cstdint>
#include <string>

#include "toolkit/program_messages.h"

namespace irtl::viewer {

namespace {

constexpr std::string_view kProgram = "irtlview: ";

constexpr std::string_view kHelp =
    "Usage: irtlview [OPTION]... DISPLAY-FILE\n"
    "  or:  irtlview [OPTION]... --source SOURCE-FILE\n"
    "Show a display file as a caller sees it: on an 80-column screen, in the terminal\n"
    "with colours, as plain text, or as a web page.\n"
    "\n"
    "A file of - is the standard input. Options may come before or after the file name;\n"
    "after -- every argument is a file name.\n"
    "\n"
    "  --source FILE     compile the IRTL source FILE in memory and show the result\n"
    "  --text            plain UTF-8 text without colours\n"
    "  --html FILE       write one self-contained web page to FILE (- is the standard output)\n"
    "  --rows N          a screen of N rows that scrolls (default: it grows with the file)\n"
    "  --set FIELD=TEXT  show TEXT in place of a field, e.g. --set user=\"Ada Caller\"\n"
    "  --show-codes      mark where commands without a glyph stand, and list them\n"
    "  --ice             bit 7 of an attribute is a bright background, not blinking\n"
    "  --stop-at-pause   show the screen as it is at the first pause\n"
    "  --ansi-in FILE    show the ANSI art FILE as ans2irtl reads it, for comparison\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 wrong command line; 2 the input cannot be opened, read or\n"
    "compiled; 3 the output cannot be created or written, or names the input.\n";

}  // namespace

bool writeHelp(Platform& platform) {
  return toolkit::writeHelp(platform, kHelp);
}

bool writeVersion(Platform& platform) {
  return toolkit::writeVersion(platform, "irtlview");
}

void writeUsageError(Platform& platform, std::string_view problem, std::string_view argument) {
  toolkit::writeUsageError(platform, "irtlview", problem, argument);
}

void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view detail) {
  std::string line(kProgram);
  line.append(text);
  if (!name.empty()) line.append(" ").append(name);
  if (!detail.empty()) line.append(": ").append(detail);
  line.push_back('\n');
  toolkit::writeAll(platform, kStderrHandle, line);
}

}  // namespace irtl::viewer
