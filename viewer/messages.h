// Everything irtlview shows besides the screen: help and version on the standard output,
// errors and warnings on the standard error stream, each in a single write.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::viewer {

// False when the text could not be written whole.
bool writeHelp(Platform& platform);
bool writeVersion(Platform& platform);

// "irtlview: PROBLEM[ ARGUMENT]" and a line pointing at --help.
void writeUsageError(Platform& platform, std::string_view problem, std::string_view argument);
// "irtlview: TEXT[ NAME][: DETAIL]", one line.
void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view detail = {});

}  // namespace irtl::viewer
