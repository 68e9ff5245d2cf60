#include "decompiler/messages.h"

#include <cstdint>
#include <string>

#include "toolkit/program_messages.h"

namespace irtl::decompiler {

namespace {

constexpr std::string_view kProgram = "irtldec: ";

constexpr std::string_view kHelp =
    "Usage: irtldec [OPTION]... DISPLAY-FILE [SOURCE-FILE]\n"
    "Turn a display file back into IRTL source that irtc compiles into exactly the same\n"
    "bytes: text as text, commands as keywords, colours as colour phrases.\n"
    "\n"
    "With no SOURCE-FILE, or when it is -, the source goes to the standard output.\n"
    "A DISPLAY-FILE of - is read from the standard input. Options may come before or\n"
    "after the file names; after -- every argument is a file name.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 wrong command line; 2 the display file cannot be opened or\n"
    "read; 3 the source file cannot be created, or names the display file; 4 a read\n"
    "failed partway through the display file; 5 a write failed.\n";

}  // namespace

bool writeHelp(Platform& platform) {
  return toolkit::writeHelp(platform, kHelp);
}

bool writeVersion(Platform& platform) {
  return toolkit::writeVersion(platform, "irtldec");
}

void writeUsageError(Platform& platform, std::string_view problem, std::string_view argument) {
  toolkit::writeUsageError(platform, "irtldec", problem, argument);
}

void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view after) {
  std::string line(kProgram);
  line.append(text).append(" ").append(name).append(after).append("\n");
  toolkit::writeAll(platform, kStderrHandle, line);
}

}  // namespace irtl::decompiler
