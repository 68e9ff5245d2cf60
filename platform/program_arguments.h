// A program's arguments as the tools take them: NUL-terminated byte strings, its own name first.
// On POSIX they are the argument vector as the system passes it. On Windows the system keeps the
// command line in UTF-16: it is split as the C runtime splits it (CommandLineToArgvW) and each
// argument converted to UTF-8.
#pragma once

#include <string>
#include <vector>

namespace irtl {

class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int count() const { return static_cast<int>(values_.size()) - 1; }
  // count() arguments, then a null pointer.
  char** values() { return values_.data(); }

 private:
  std::vector<std::string> converted_;
  std::vector<char*> values_;
};

}  // namespace irtl
