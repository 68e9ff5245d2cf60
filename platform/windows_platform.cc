#include "platform/windows_platform.h"

#include <windows.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/reason_text.h"
#include "platform/windows_errors.h"
#include "platform/windows_files.h"
#include "platform/windows_names.h"

namespace irtl {

using windows::identityOf;
using windows::kShareAll;
using windows::lastFailedOpen;
using windows::lastReason;
using windows::toWide;

namespace {

// Why a name has no wide form: none at all (empty, or holding a NUL, as on POSIX), or bytes that
// are no UTF-8, which name no file on Windows.
Reason unnamedReason(const uint8_t* name, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (name[i] == 0) return ENOENT;
  }
  return length == 0 ? ENOENT : EILSEQ;
}

bool isDirectory(const std::wstring& name) {
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// Where the parts of a name that can be made start: after a drive ("c:", "c:\"), after the
// server and share of a network name ("\\server\share\"), after a leading separator.
size_t rootLength(const std::wstring& name) {
  if (name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1])) {
    // \\server\share\ or \\?\c:\ and \\.\device\: two parts belong to the root.
    size_t at = 2;
    for (int parts = 0; parts < 2 && at < name.size(); ++parts) {
      while (at < name.size() && !isSeparator(name[at])) ++at;
      if (at < name.size()) ++at;
    }
    return at;
  }
  size_t at = name.size() >= 2 && name[1] == L':' ? 2 : 0;
  while (at < name.size() && isSeparator(name[at])) ++at;
  return at;
}

}  // namespace

OpenResult WindowsPlatform::openForReading(const uint8_t* name, size_t length, OpenMode mode) {
  std::wstring path;
  if (!toWide(name, length, &path)) return {-1, kFileNotFound, unnamedReason(name, length)};
  // A directory is opened too, so that it is refused for what it is.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastFailedOpen();
  BY_HANDLE_FILE_INFORMATION info;
  FileIdentity identity;
  bool onDisk = identityOf(file, &identity, &info);
  Reason refused = kNoReason;
  if (onDisk && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    refused = EISDIR;
  } else if (mode == OpenMode::kRegularOnly && !onDisk) {
    refused = kNotRegularFile;
  }
  if (refused != kNoReason) {
    ::CloseHandle(file);
    return {-1, kAccessDenied, refused};
  }
  OpenResult opened{handles_.add(file), kOpenOk};
  opened.identity = identity;
  if (onDisk) opened.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return opened;
}

OpenResult WindowsPlatform::createOutput(const uint8_t* name, size_t length) {
  std::wstring path;
  if (!toWide(name, length, &path)) {
    Reason reason = unnamedReason(name, length);
    return {-1, kAccessDenied, reason == ENOENT ? EINVAL : reason};
  }
  return outputs_.create(path);
}

DoneResult WindowsPlatform::commitOutput(Handle handle) {
  return outputs_.commit(handle);
}

WaitingResult WindowsPlatform::closeWaitingOutput(Handle handle) {
  return outputs_.closeWaiting(handle);
}

DoneResult WindowsPlatform::finishWaitingOutput(uint64_t waiting, bool commit) {
  return outputs_.finishWaiting(waiting, commit);
}

void WindowsPlatform::discardOutputs() {
  outputs_.discardAll();
}

bool WindowsPlatform::namesOpenFile(Handle handle, const uint8_t* name, size_t length) {
  std::wstring path;
  if (!toWide(name, length, &path)) return false;
  HANDLE named = windows::openToAsk(path);
  if (named == INVALID_HANDLE_VALUE) return false;
  FileIdentity namedIdentity;
  bool known = identityOf(named, &namedIdentity);
  ::CloseHandle(named);
  if (!known) return false;
  // An output is also the file it is to replace; its handle is its temporary file.
  if (outputs_.replaces(handle, namedIdentity)) return true;
  HANDLE open = handles_.get(handle);
  FileIdentity openIdentity;
  return open != nullptr && identityOf(open, &openIdentity) && openIdentity == namedIdentity;
}

bool WindowsPlatform::isRegularFile(Handle handle) {
  HANDLE file = handles_.get(handle);
  BY_HANDLE_FILE_INFORMATION info;
  FileIdentity identity;
  return file != nullptr && identityOf(file, &identity, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

ReadResult WindowsPlatform::read(Handle handle, uint8_t* buffer, size_t size) {
  HANDLE file = handles_.get(handle);
  if (file == nullptr) return {0, true, EBADF};
  DWORD got = 0;
  DWORD asked = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
  if (::ReadFile(file, buffer, asked, &got, nullptr)) return {got, false, kNoReason};
  DWORD error = ::GetLastError();
  // A pipe whose writer has closed it has ended.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, false, kNoReason};
  return {0, true, windows::reasonOfError(error)};
}

WriteResult WindowsPlatform::write(Handle handle, const uint8_t* data, size_t size) {
  HANDLE file = handles_.get(handle);
  if (file == nullptr) return {0, true, EBADF};
  DWORD put = 0;
  DWORD handed = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
  if (::WriteFile(file, data, handed, &put, nullptr)) return {put, false, kNoReason};
  Reason reason = lastReason();
  // A full disk or a quota takes no more bytes; anything else is an error.
  if (reason == ENOSPC || reason == EDQUOT || reason == EFBIG) return {put, false, reason};
  return {put, true, reason};
}

SeekResult WindowsPlatform::seek(Handle handle, uint64_t offset, unsigned long method) {
  HANDLE file = handles_.get(handle);
  if (file == nullptr) return {false, 0, EBADF};
  // A pipe or a device has no position: the system would answer as if it had one.
  if (::GetFileType(file) != FILE_TYPE_DISK) return {false, 0, ESPIPE};
  LARGE_INTEGER distance, position;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file, distance, &position, method)) return {false, 0, lastReason()};
  return {true, static_cast<uint64_t>(position.QuadPart), kNoReason};
}

SeekResult WindowsPlatform::seekFromStart(Handle handle, uint64_t offset) {
  return seek(handle, offset, FILE_BEGIN);
}

SeekResult WindowsPlatform::seekToEnd(Handle handle) {
  return seek(handle, 0, FILE_END);
}

void WindowsPlatform::close(Handle handle) {
  if (outputs_.close(handle)) return;
  HANDLE file = handles_.take(handle);
  if (file != nullptr) ::CloseHandle(file);
}

DoneResult WindowsPlatform::makeDirectories(const uint8_t* name, size_t length) {
  std::wstring path;
  if (!toWide(name, length, &path)) return {false, unnamedReason(name, length)};
  // Each part from the top down, as mkdir -p makes them: one that stands already as a
  // directory is passed, the others are made.
  size_t end = rootLength(path);
  if (end == path.size()) return {isDirectory(path), isDirectory(path) ? kNoReason : ENOENT};
  while (end < path.size()) {
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::wstring part = path.substr(0, end);
    while (end < path.size() && isSeparator(path[end])) ++end;
    if (::CreateDirectoryW(part.c_str(), nullptr)) continue;
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS && isDirectory(part)) continue;
    // A file where a directory should stand above the last part: the system says so of the
    // next part; of the last part, that it exists.
    if (error == ERROR_ALREADY_EXISTS) return {false, end < path.size() ? ENOTDIR : EEXIST};
    return {false, windows::reasonOfError(error)};
  }
  return {true, kNoReason};
}

std::string WindowsPlatform::reasonText(Reason reason) {
  if (reason >= windows::kWindowsErrorBase) {
    return "Windows error " + std::to_string(reason - windows::kWindowsErrorBase);
  }
  return reasonTextOf(reason);
}

uint8_t* WindowsPlatform::allocateBlock() {
  return new (std::nothrow) uint8_t[kBlockSize];
}

void WindowsPlatform::releaseBlock(uint8_t* block) {
  delete[] block;
}

DoneResult WindowsPlatform::watchFile(const uint8_t* name, size_t length) {
  std::wstring path;
  if (!toWide(name, length, &path)) return {false, unnamedReason(name, length)};
  Reason failure = watch_.add(path);
  return {failure == kNoReason, failure};
}

WatchResult WindowsPlatform::waitForChange() {
  return watch_.wait();
}

uint32_t WindowsPlatform::today() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  return static_cast<uint32_t>(local.wYear * 10000 + local.wMonth * 100 + local.wDay);
}

}  // namespace irtl
