// What the Windows platform's file code shares: the identity of an open file, and the openings
// that look at a file without reading or writing it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace irtl::windows {

// Every sharing mode: a file the tools have open may be read, written, renamed and removed by
// others, as on POSIX (an output's temporary file moves over a file a reader has open).
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The volume and the file's index on it, as the system tells them of an open handle; false
// when it tells nothing (a device, a pipe).
bool identityOf(HANDLE handle, FileIdentity* identity, BY_HANDLE_FILE_INFORMATION* info = nullptr);

// Opens `name` (a directory too) only to ask about it; INVALID_HANDLE_VALUE when it cannot.
HANDLE openToAsk(const std::wstring& name);

}  // namespace irtl::windows
