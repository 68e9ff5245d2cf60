// How the system spells file names, for the code that makes names of other names (an output in
// a directory, an include beside its document): on POSIX "/" separates the parts of a name and
// begins an absolute one; on Windows "\" does so too, a drive ("c:") begins a name as well, and
// a name is found in any case.
#pragma once

#include <cstddef>
#include <string_view>

namespace irtl {

#if defined(_WIN32)
inline constexpr bool kNamesHaveDrives = true;
#else
inline constexpr bool kNamesHaveDrives = false;
#endif
// Windows finds a name in any case (as far as the tools fold it: A to Z as a to z).
inline constexpr bool kNamesInAnyCase = kNamesHaveDrives;

inline constexpr bool isNameSeparator(char c) {
  return c == '/' || (kNamesHaveDrives && c == '\\');
}

// Whether `name` begins with a drive ("c:"), on a system that has them.
inline constexpr bool startsWithDrive(std::string_view name) {
  return kNamesHaveDrives && name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// How many bytes of `name` are its root: its drive and the separators after it ("c:/"), or its
// leading separators ("/"); 0 for a relative name.
inline constexpr size_t nameRootLength(std::string_view name) {
  size_t at = startsWithDrive(name) ? 2 : 0;
  while (at < name.size() && isNameSeparator(name[at])) ++at;
  return at;
}

// Where the last part of `name` starts: after its last separator, or after its drive.
inline constexpr size_t lastPartAt(std::string_view name) {
  for (size_t at = name.size(); at > 0; --at) {
    if (isNameSeparator(name[at - 1])) return at;
  }
  return startsWithDrive(name) ? 2 : 0;
}

}  // namespace irtl
