#include "decompiler/command_line.h"

namespace irtl::decompiler {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  toolkit::Request& request = line.request;
  std::string_view names[2];
  int count = 0;
  // irtldec takes no option of its own: every argument it is handed is a name.
  toolkit::readCommandLine(request, argc, argv, {}, [&](const toolkit::Argument& argument) {
    if (count == 2) return toolkit::refuse(request, "too many file names", argument.text);
    names[count++] = argument.text;
    return true;
  });
  if (request.asked != toolkit::Asked::kRun) return line;
  if (count == 0) {
    toolkit::refuse(request, "no display file named", {});
  } else if (names[0].empty() || (count == 2 && names[1].empty())) {
    toolkit::refuse(request, "empty file name", {});
  } else {
    line.input = names[0];
    line.output = count == 2 ? names[1] : std::string_view("-");
  }
  return line;
}

}  // namespace irtl::decompiler
