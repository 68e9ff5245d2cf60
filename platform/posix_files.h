// What the real platform's file code shares: names as the system wants them, and the identity
// of a file the system describes.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace irtl::posix {

// A name as the system wants it: NUL-terminated. A name holding a NUL byte would silently open a
// shorter name, so it opens nothing.
inline bool toPath(const uint8_t* name, size_t length, std::string* path) {
  path->assign(reinterpret_cast<const char*>(name), length);
  return length != 0 && std::memchr(name, 0, length) == nullptr;
}

inline FileIdentity identityOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace irtl::posix
