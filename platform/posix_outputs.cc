#include "platform/posix_outputs.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>  // mkostemp
#include <memory>

#include "platform/posix_ending_signals.h"
#include "platform/posix_errors.h"
#include "platform/posix_files.h"

namespace irtl::posix {

namespace {

using Book = OutputBook<OutputCalls>;

// The ending signals remove the temporary files before the program ends by them.
void removeTemporaries() {
  for (Book::Temporary* temporary = Book::temporaries; temporary != nullptr;
       temporary = temporary->next) {
    ::unlink(temporary->path.c_str());
  }
}

// The file that `path` finally names, symbolic links followed (relative ones from the link's
// own directory). A chain that does not end is left to the open to report.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) == sizeof target) return path;
    std::string next(target, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next.insert(0, path, 0, slash + 1);
    path = std::move(next);
  }
  return path;
}

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A device, a FIFO, or a name the system will refuse anyway: opened as it stands, as always.
OpenResult openDirectly(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return failedOpen(errno);
  OpenResult opened{fd, kOpenOk};
  struct stat info;
  if (::fstat(fd, &info) == 0) opened.identity = identityOf(info);
  return opened;
}

}  // namespace

// The failure a close reports, or none; an interrupted close has closed the descriptor all the
// same.
Reason OutputCalls::closeHandle(Handle handle) {
  return ::close(handle) == 0 || errno == EINTR ? kNoReason : errno;
}

void OutputCalls::removeFile(const Name& name) {
  ::unlink(name.c_str());
}

Reason OutputCalls::moveOver(const Name& from, const Name& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? kNoReason : errno;
}

OpenResult Outputs::create(const std::string& path) {
  Book::Output output;
  output.target = followLinks(path);
  struct stat old, target;
  if (::stat(path.c_str(), &old) == 0) {
    // A link the system resolves by itself (/dev/stdout, /proc/self/fd/N) may name no path
    // that could be replaced: such a file is written where it stands.
    if (!S_ISREG(old.st_mode) || ::stat(output.target.c_str(), &target) != 0 ||
        identityOf(target) != identityOf(old)) {
      return openDirectly(path);
    }
    // Permission to replace the file is permission to write it, as when it was emptied.
    int probe = ::open(output.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) return failedOpen(errno);
    ::close(probe);
    output.replaces = true;
    output.replaced = identityOf(old);
  } else if (errno != ENOENT) {
    return openDirectly(path);
  }
  size_t slash = output.target.rfind('/');
  size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
  if (baseStart == output.target.size()) return openDirectly(path);  // "dir/": no file name

  std::string pattern = output.target.substr(0, baseStart) + ".irtl-XXXXXX";
  if (pattern.size() >= PATH_MAX) return {-1, kAccessDenied, ENAMETOOLONG};
  auto temporary = Book::newTemporary(std::move(pattern));

  EndingSignalsHeld held;
  onEndingSignals(removeTemporaries);
  int fd = ::mkostemp(temporary->path.data(), O_CLOEXEC);
  if (fd < 0) return failedOpen(errno);
  mode_t mode = 0666 & ~currentUmask();
  if (output.replaces) {
    mode = old.st_mode & 07777;
    // Keeps the owner where the system allows it (root); a change of owner clears the set-id
    // bits, so the mode comes after it.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
  }
  struct stat made;
  if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0) {
    int error = errno;
    ::close(fd);
    ::unlink(temporary->path.c_str());
    return failedOpen(error);
  }
  output.handle = fd;
  OpenResult created{fd, kOpenOk};
  created.identity = identityOf(made);
  created.replacesFile = output.replaces;
  created.replaces = output.replaced;
  created.writesUnseen = true;
  add(std::move(output), std::move(temporary));
  return created;
}

}  // namespace irtl::posix
