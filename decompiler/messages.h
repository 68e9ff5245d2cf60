// Everything irtldec shows besides the source: the help and version texts on the standard
// output, the error messages on the standard error stream, each in a single write.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::decompiler {

// False when the text could not be written whole.
bool writeHelp(Platform& platform);
bool writeVersion(Platform& platform);

// "irtldec: PROBLEM[ ARGUMENT]" and a line pointing at --help.
void writeUsageError(Platform& platform, std::string_view problem, std::string_view argument);
// "irtldec: TEXT NAME[AFTER]", one line.
void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view after = {});

}  // namespace irtl::decompiler
