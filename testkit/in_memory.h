// IRTL compiled by irtc over an in-memory platform, and display files shown on the screen: the
// steps that tests of every tool that reads or writes display files share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory_platform.h"
#include "screen/screen.h"

namespace irtl::testkit {

struct Compiled {
  int exitCode = -1;
  std::string display;   // the display file (empty when the compile did not complete)
  std::string messages;  // irtc's standard error: the banner, the warnings, the last word
  bool warned = false;   // a warning of any kind was given
};

// Compiles `source` as the file in.irt.
Compiled compileInMemory(std::string_view source);
// Compiles the file `name` of `platform` (whose standard error then holds the messages).
Compiled compileFileInMemory(MemoryPlatform& platform, std::string_view name);

// The screen after every item of `display`.
void showDisplay(screen::Screen& shown, const screen::ViewSettings& settings,
                 std::string_view display);

}  // namespace irtl::testkit
