// What ans2irtl shows: its help, its version, its errors and its warnings, on the streams
// where they belong.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace irtl::ansi {

bool writeHelp(Platform& platform);
bool writeVersion(Platform& platform);
void writeUsageError(Platform& platform, std::string_view problem, std::string_view argument);
// "ans2irtl: TEXT NAME" on the standard error stream.
void writeError(Platform& platform, std::string_view text, std::string_view name);
// "ans2irtl: warning: COUNT TEXT" on the standard error stream, when the count is not 0.
void writeWarning(Platform& platform, uint64_t count, std::string_view text);

}  // namespace irtl::ansi
