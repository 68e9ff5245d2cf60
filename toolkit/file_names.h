// Names of files made from other names: the directory and the last part of a name, the
// extension of its last part, and the file a program writes in a directory for one of its
// inputs. Parts are separated as the system separates them (platform/name_syntax.h: "/", and on
// Windows "\" and a drive too).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace irtl::toolkit {

// Everything before the last separator ("/" or "c:/" for a file at the root, "c:" for one in
// the drive's current directory, empty when there is none), and everything after it.
std::string_view directoryOf(std::string_view name);
std::string_view baseNameOf(std::string_view name);

// Where the extension of the last part of `name` starts: at its last dot, unless that dot
// starts the part (".profile" has none); name.size() when there is none.
size_t extensionAt(std::string_view name);

// DIRECTORY/NAME`extension` for the input `input`: NAME is its last part without its
// extension.
std::string fileInDirectory(std::string_view directory, std::string_view input,
                            std::string_view extension);

}  // namespace irtl::toolkit
