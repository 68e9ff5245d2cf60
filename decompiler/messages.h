// Everything irtldec shows besides the source: its help on the standard output, its errors on
// the standard error stream, each in a single write.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::decompiler {

inline constexpr std::string_view kProgram = "irtldec";

// The text of --help.
std::string_view helpText();

// "irtldec: TEXT NAME[: DETAIL]", one line.
void writeError(Platform& platform, std::string_view text, std::string_view name,
                std::string_view detail = {});

}  // namespace irtl::decompiler
