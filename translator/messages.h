// Everything the translator shows on the standard output besides a translation.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::translator {

// Each writes its text to the standard output in one write, shown as well as it can be: none
// of them decides the outcome of the run.
void writeBanner(Platform& platform);
void writeUsage(Platform& platform, std::string_view programName);
// No line end follows: the message is the last thing the run shows.
void writeCantOpen(Platform& platform, std::string_view name);
void writeReadError(Platform& platform, std::string_view name);
void writeWriteError(Platform& platform, std::string_view name);

}  // namespace irtl::translator
