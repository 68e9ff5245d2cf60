#include "toolkit/display_name.h"

namespace irtl::toolkit {

std::string displayName(std::string_view argument) {
  size_t colon = argument.find(':');
  if (colon != std::string_view::npos) argument.remove_prefix(colon + 1);
  size_t backslash = argument.rfind('\\');
  if (backslash != std::string_view::npos) argument.remove_prefix(backslash + 1);

  std::string name(argument);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (c == ']') {
      c = ')';
    }
  }
  return name;
}

}  // namespace irtl::toolkit
