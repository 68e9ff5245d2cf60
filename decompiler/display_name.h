// The name that the header comment shows for the display file.
#pragma once

#include <string>
#include <string_view>

namespace irtl::decompiler {

// As bin2irtl shows its input: the argument lower-cased (A to Z only), without its drive (up
// to the first colon) and its directories (up to the last backslash after that), and each "]"
// as ")" so that the name cannot end the comment token early.
std::string displayName(std::string_view argument);

}  // namespace irtl::decompiler
