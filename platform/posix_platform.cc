#include "platform/posix_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_errors.h"
#include "platform/posix_files.h"
#include "platform/reason_text.h"

namespace irtl {

using posix::failedOpen;
using posix::identityOf;
using posix::toPath;

namespace {

// Whether `path` stands as a directory, a link to one followed.
bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PosixPlatform::PosixPlatform() {
  ::signal(SIGPIPE, SIG_IGN);
  // A closed standard descriptor would be handed out by the next open, and messages or output
  // meant for a standard stream would land in that file. Each closed one is taken by a
  // descriptor on which its standard use fails just as on a closed one.
  for (int fd = kStdinHandle; fd <= kStderrHandle; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", (fd == kStdinHandle ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    }
  }
}

OpenResult PosixPlatform::openForReading(const uint8_t* name, size_t length, OpenMode mode) {
  std::string path;
  // No file has an empty name or one holding a NUL.
  if (!toPath(name, length, &path)) return {-1, kFileNotFound, ENOENT};
  // Opening a FIFO waits for a writer, and some devices wait for a line: where only a regular
  // file will do, the open must not wait for anything. On a regular file the flag changes
  // nothing (its reads never wait in that sense), so it is left set.
  int flags = O_RDONLY | O_CLOEXEC | (mode == OpenMode::kRegularOnly ? O_NONBLOCK : 0);
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return failedOpen(errno);
  struct stat info;
  Reason refused = kNoReason;
  if (::fstat(fd, &info) != 0) {
    refused = errno;
  } else if (S_ISDIR(info.st_mode)) {
    refused = EISDIR;
  } else if (mode == OpenMode::kRegularOnly && !S_ISREG(info.st_mode)) {
    refused = kNotRegularFile;
  }
  if (refused != kNoReason) {
    ::close(fd);
    return {-1, kAccessDenied, refused};
  }
  OpenResult opened{fd, kOpenOk};
  opened.identity = identityOf(info);
  if (S_ISREG(info.st_mode)) opened.size = static_cast<uint64_t>(info.st_size);
  return opened;
}

OpenResult PosixPlatform::createOutput(const uint8_t* name, size_t length) {
  std::string path;
  if (!toPath(name, length, &path)) return {-1, kAccessDenied, EINVAL};
  return outputs_.create(path);
}

DoneResult PosixPlatform::commitOutput(Handle handle) {
  return outputs_.commit(handle);
}

WaitingResult PosixPlatform::closeWaitingOutput(Handle handle) {
  return outputs_.closeWaiting(handle);
}

DoneResult PosixPlatform::finishWaitingOutput(uint64_t waiting, bool commit) {
  return outputs_.finishWaiting(waiting, commit);
}

void PosixPlatform::discardOutputs() {
  outputs_.discardAll();
}

bool PosixPlatform::namesOpenFile(Handle handle, const uint8_t* name, size_t length) {
  std::string path;
  if (!toPath(name, length, &path)) return false;
  struct stat named, open;
  if (::stat(path.c_str(), &named) != 0) return false;
  // An output is also the file it is to replace; its descriptor is its temporary file.
  if (outputs_.replaces(handle, identityOf(named))) return true;
  return ::fstat(handle, &open) == 0 && identityOf(named) == identityOf(open);
}

bool PosixPlatform::isRegularFile(Handle handle) {
  struct stat info;
  return ::fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult PosixPlatform::read(Handle handle, uint8_t* buffer, size_t size) {
  for (;;) {
    ssize_t got = ::read(handle, buffer, size);
    if (got >= 0) return {static_cast<size_t>(got), false, kNoReason};
    if (errno != EINTR) return {0, true, errno};
  }
}

WriteResult PosixPlatform::write(Handle handle, const uint8_t* data, size_t size) {
  for (;;) {
    ssize_t put = ::write(handle, data, size);
    if (put >= 0) return {static_cast<size_t>(put), false, kNoReason};
    if (errno == EINTR) continue;
    // A full medium, a quota or a file-size limit takes no more bytes; anything else is an error.
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return {0, false, errno};
    return {0, true, errno};
  }
}

SeekResult PosixPlatform::seekFromStart(Handle handle, uint64_t offset) {
  off_t position = ::lseek(handle, static_cast<off_t>(offset), SEEK_SET);
  if (position < 0) return {false, 0, errno};
  return {true, static_cast<uint64_t>(position), kNoReason};
}

SeekResult PosixPlatform::seekToEnd(Handle handle) {
  off_t position = ::lseek(handle, 0, SEEK_END);
  if (position < 0) return {false, 0, errno};
  return {true, static_cast<uint64_t>(position), kNoReason};
}

void PosixPlatform::close(Handle handle) {
  if (!outputs_.close(handle)) ::close(handle);
}

DoneResult PosixPlatform::makeDirectories(const uint8_t* name, size_t length) {
  std::string path;
  if (!toPath(name, length, &path)) return {false, ENOENT};
  // Each part from the top down, as mkdir -p makes them: one that stands already as a
  // directory (or a link to one) is passed, the others are made.
  size_t end = 0;
  while (end < path.size()) {
    end = path.find('/', end + 1);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(0, end);
    if (part.back() == '/') continue;  // "//" or a leading "/"
    if (::mkdir(part.c_str(), 0777) == 0) continue;
    int error = errno;
    if (error == EEXIST && isDirectory(part)) continue;
    // A file where a directory should stand above the last part: the system says so of the
    // next part; of the last part, that it exists.
    if (error == EEXIST && end < path.size()) error = ENOTDIR;
    return {false, error};
  }
  return {true, kNoReason};
}

std::string PosixPlatform::reasonText(Reason reason) {
  return reasonTextOf(reason);
}

uint8_t* PosixPlatform::allocateBlock() {
  return blocks_.take();
}

void PosixPlatform::releaseBlock(uint8_t* block) {
  blocks_.give(block);
}

}  // namespace irtl
