// Everything the translator shows on the standard output besides a translation.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::translator {

// Each writes its text to the standard output in one write and returns whether all of it went.
bool writeBanner(Platform& platform);
bool writeUsage(Platform& platform, std::string_view programName);
// No line end follows: the message is the last thing the run shows.
bool writeCantOpen(Platform& platform, std::string_view name);
bool writeReadError(Platform& platform, std::string_view name);
bool writeWriteError(Platform& platform, std::string_view name);

}  // namespace irtl::translator
