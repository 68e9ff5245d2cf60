// The name that the header comment token of a generated source shows for its input file.
#pragma once

#include <string>
#include <string_view>

namespace irtl::toolkit {

// The input argument lower-cased (A to Z only), without its drive (up to the first colon) and
// its directories (up to the last backslash after that). Each "]" becomes ")" so that the name
// cannot end a comment token early.
std::string displayName(std::string_view argument);

}  // namespace irtl::toolkit
