// Everything the translator shows on the standard output besides a translation.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::translator {

// `text` as the translator's text-mode streams write it: each LF as CR LF. Every text it writes
// goes out this way; its own texts already hold their CR LF line ends.
std::string inTextMode(std::string_view text);

// Each writes its text to the standard output in one write, shown as well as it can be: none
// of them decides the outcome of the run.
void writeBanner(Platform& platform);
// These two return false when the text could not be shown whole.
bool writeUsage(Platform& platform, std::string_view programName);
bool writeVersion(Platform& platform);
// No line end follows: the message is the last thing the run shows.
void writeCantOpen(Platform& platform, std::string_view name);
void writeReadError(Platform& platform, std::string_view name);
void writeWriteError(Platform& platform, std::string_view name);

}  // namespace irtl::translator
