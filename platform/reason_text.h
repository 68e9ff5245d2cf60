// The text of a reason, shared by the real platform and its in-memory twin: the system's own
// words for an error number, always those of the C locale, so that a message is the same bytes
// whatever locale the user runs in.
#pragma once

#include <cerrno>
#include <string>

#if defined(_WIN32)
#include <string_view>
#else
#include <locale.h>
#include <string.h>
#endif

#include "platform/platform.h"

namespace irtl {

#if defined(_WIN32)
// The C library of Windows words its error numbers otherwise: the texts are the POSIX system's,
// so that a message is the same bytes on both systems.
inline std::string_view systemReasonText(Reason reason) {
  switch (reason) {
    case EPERM:
      return "Operation not permitted";
    case ENOENT:
      return "No such file or directory";
    case ESRCH:
      return "No such process";
    case EINTR:
      return "Interrupted system call";
    case EIO:
      return "Input/output error";
    case ENXIO:
      return "No such device or address";
    case E2BIG:
      return "Argument list too long";
    case ENOEXEC:
      return "Exec format error";
    case EBADF:
      return "Bad file descriptor";
    case ECHILD:
      return "No child processes";
    case EAGAIN:
      return "Resource temporarily unavailable";
    case ENOMEM:
      return "Cannot allocate memory";
    case EACCES:
      return "Permission denied";
    case EFAULT:
      return "Bad address";
    case EBUSY:
      return "Device or resource busy";
    case EEXIST:
      return "File exists";
    case EXDEV:
      return "Invalid cross-device link";
    case ENODEV:
      return "No such device";
    case ENOTDIR:
      return "Not a directory";
    case EISDIR:
      return "Is a directory";
    case EINVAL:
      return "Invalid argument";
    case ENFILE:
      return "Too many open files in system";
    case EMFILE:
      return "Too many open files";
    case ENOTTY:
      return "Inappropriate ioctl for device";
    case EFBIG:
      return "File too large";
    case ENOSPC:
      return "No space left on device";
    case EDQUOT:
      return "Disk quota exceeded";
    case ESPIPE:
      return "Illegal seek";
    case EROFS:
      return "Read-only file system";
    case EMLINK:
      return "Too many links";
    case EPIPE:
      return "Broken pipe";
    case EDOM:
      return "Numerical argument out of domain";
    case ERANGE:
      return "Numerical result out of range";
    case EDEADLK:
      return "Resource deadlock avoided";
    case ENAMETOOLONG:
      return "File name too long";
    case ENOLCK:
      return "No locks available";
    case ENOSYS:
      return "Function not implemented";
    case ENOTEMPTY:
      return "Directory not empty";
    case EILSEQ:
      return "Invalid or incomplete multibyte or wide character";
    case ELOOP:
      return "Too many levels of symbolic links";
    case ETXTBSY:
      return "Text file busy";
    case ENOTSUP:
      return "Operation not supported";
    case ECANCELED:
      return "Operation canceled";
    case ETIMEDOUT:
      return "Connection timed out";
    case EOVERFLOW:
      return "Value too large for defined data type";
    default:
      return {};
  }
}
#endif

inline std::string reasonTextOf(Reason reason) {
  if (reason == kNoReason) return {};
  if (reason == kNotRegularFile) return "Not a regular file";
#if defined(_WIN32)
  std::string_view text = systemReasonText(reason);
  return text.empty() ? "Unknown error " + std::to_string(reason) : std::string(text);
#else
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0)) return "Error " + std::to_string(reason);
  return ::strerror_l(reason, cLocale);
#endif
}

}  // namespace irtl
