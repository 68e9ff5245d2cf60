// Names on Windows: the programs hand the platform UTF-8, the system takes and gives UTF-16. A
// name the system gives may hold a lone surrogate (no valid UTF-16); it is carried in UTF-8 as
// the three bytes the surrogate's value would take, and taken back the same way, so that every
// name the system gives can be handed back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace irtl::windows {

// The UTF-16 form of a UTF-8 name; false when it is empty, holds a NUL or is no UTF-8 (such a
// name can name no file on Windows).
bool toWide(const uint8_t* name, size_t length, std::wstring* wide);
inline bool toWide(std::string_view name, std::wstring* wide) {
  return toWide(reinterpret_cast<const uint8_t*>(name.data()), name.size(), wide);
}

// The UTF-8 form of UTF-16 text.
std::string toUtf8(std::wstring_view wide);

// Where the last part of `name` starts: after its last \ or /, or after a drive ("c:name").
size_t lastPartAt(const std::wstring& name);

// The whole name the system makes of `name` (GetFullPathNameW): the current directory in front
// of a relative one, "." and ".." steps taken out; `name` itself when it cannot.
std::wstring fullNameOf(const std::wstring& name);

// Whether a whole name (fullNameOf) is a device of the console's
// kind (con, nul, aux, prn, com1, lpt1 ... in any directory, with any extension, where the
// system takes them so): such a name is never a file in a directory.
bool isDeviceName(const std::wstring& name);

}  // namespace irtl::windows
