// The SAUCE record that irtlview --ans writes after each page: the fields the command line gives,
// else those of the input's record (read with its art, or kept by its source), else none.
#pragma once

#include <string_view>

#include "ansi/sauce.h"
#include "screen/sauce_record.h"
#include "viewer/command_line.h"

namespace irtl::viewer {

// --title, --author and --group, else the record's; the record's date, else `today` (CCYYMMDD);
// the record's comment lines; iCE colours where `ice` (--ice, or the input asks for them). The
// letter spacing, aspect ratio and font are the record's where it is of character art or binary
// text and gives them, else 8-pixel letters in IBM VGA. The record's views are of `line` and
// `sauce`, and of `today`.
screen::SauceRecord exportedSauce(const CommandLine& line, const ansi::Sauce& sauce, bool ice,
                                  std::string_view today);

}  // namespace irtl::viewer
