#include "toolkit/file_names.h"

#include "platform/name_syntax.h"

namespace irtl::toolkit {

std::string_view directoryOf(std::string_view name) {
  size_t part = lastPartAt(name);
  if (part == 0) return {};
  // The separator before the last part goes, but for the root's own ("/", "c:/"); a drive alone
  // ("c:") names its current directory.
  size_t drive = startsWithDrive(name) ? 2 : 0;
  size_t end = isNameSeparator(name[part - 1]) ? part - 1 : part;
  return name.substr(0, end == drive ? part : end);
}

std::string_view baseNameOf(std::string_view name) {
  return name.substr(lastPartAt(name));
}

size_t extensionAt(std::string_view name) {
  size_t start = lastPartAt(name);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot <= start ? name.size() : dot;
}

std::string fileInDirectory(std::string_view directory, std::string_view input,
                            std::string_view extension) {
  std::string_view part = input.substr(lastPartAt(input));
  part = part.substr(0, extensionAt(part));
  std::string name(directory);
  // A directory that ends in a separator, or a drive alone ("c:", its current directory), takes
  // the name as it is.
  if (name.empty() || lastPartAt(name) != name.size()) name.push_back('/');
  return name.append(part).append(extension);
}

}  // namespace irtl::toolkit
