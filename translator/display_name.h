// The name shown in the comment tokens of a translation.
#pragma once

#include <string>
#include <string_view>

namespace irtl::translator {

// The input argument lower-cased (A to Z only), without its drive (up to the first colon) and
// its directories (up to the last backslash after that). Each "]" becomes ")" so that the name
// cannot end a comment token early.
std::string displayName(std::string_view argument);

}  // namespace irtl::translator
