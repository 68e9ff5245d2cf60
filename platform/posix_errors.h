// The open error codes that the tools tell apart, from the system's errno.
#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/platform.h"

namespace irtl::posix {

inline uint16_t openErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kNoHandle;
    default:
      return kAccessDenied;
  }
}

}  // namespace irtl::posix
