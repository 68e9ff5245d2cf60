// The messages every program of the tool set shows the same way: its version, and a command
// line it cannot take.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::toolkit {

// Writes `text` to `handle`; false when it could not be written whole.
bool writeAll(Platform& platform, Handle handle, std::string_view text);

// "PROGRAM (IRTL tools) VERSION", without a line end.
std::string versionLine(std::string_view program, std::string_view version);

// The version line and LF on the standard output.
bool writeVersion(Platform& platform, std::string_view program, std::string_view version);

// "PROGRAM: PROBLEM[ ARGUMENT]" and a line pointing at --help, on the standard error stream.
void writeUsageError(Platform& platform, std::string_view program, std::string_view problem,
                     std::string_view argument);

}  // namespace irtl::toolkit
