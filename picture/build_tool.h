// What the programs that the build runs to make sources of its own share: how they say what
// went wrong, and how they write the file they make.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::picture {

// Writes "TOOL: MESSAGE" and a line end on the standard error; returns false.
bool buildToolFails(Platform& platform, std::string_view tool, std::string_view message);

// Makes the file NAME holding TEXT, replacing what was there only once all of it is written;
// otherwise says which step failed and returns false.
bool writeMadeFile(Platform& platform, std::string_view tool, std::string_view name,
                   std::string_view text);

}  // namespace irtl::picture
