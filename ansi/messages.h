// What ans2irtl tells of a conversion besides its errors: warnings of what the display file
// will not show, and notes, on the standard error stream.
#pragma once

#include <cstdint>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "platform/platform.h"

namespace irtl::ansi {

// "ans2irtl: warning: COUNT TEXT" on the standard error stream, when the count is not 0.
void writeWarning(Platform& platform, uint64_t count, std::string_view text);
// "ans2irtl: warning: COUNT TEXT, the first at FILE:LINE:COLUMN" and "; ADVICE" when there is
// any, when the count is not 0.
void writeWarning(Platform& platform, const Tally& tally, std::string_view text,
                  std::string_view file, std::string_view advice = {});
// "ans2irtl: note: TEXT" on the standard error stream.
void writeNote(Platform& platform, std::string_view text);

}  // namespace irtl::ansi
