#include "platform/windows_watch.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows_errors.h"
#include "platform/windows_files.h"
#include "platform/windows_names.h"

namespace irtl::windows {

namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_CREATION;
// Changes closer together than this are one change: an editor's save is several events.
constexpr DWORD kSettleMilliseconds = 100;

bool sameName(const wchar_t* name, size_t length, const std::wstring& watched) {
  return ::CompareStringOrdinal(name, static_cast<int>(length), watched.c_str(),
                                static_cast<int>(watched.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

struct Watch::Directory {
  HANDLE handle = INVALID_HANDLE_VALUE;
  FileIdentity identity;
  OVERLAPPED overlapped = {};
  alignas(DWORD) uint8_t buffer[16384];
  std::vector<std::wstring> names;  // the last parts of the files watched in it

  // Asks for the next changes; false when the system refuses.
  bool start() {
    ::ResetEvent(overlapped.hEvent);
    return ::ReadDirectoryChangesW(handle, buffer, sizeof buffer, FALSE, kChanges, nullptr,
                                   &overlapped, nullptr) != 0;
  }
  // Whether the changes in the buffer, `size` bytes of them, concern a watched file.
  bool concerned(DWORD size) const {
    if (size == 0) return true;  // too many to tell: any of them may have been ours
    for (DWORD at = 0; at < size;) {
      const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
      size_t length = change->FileNameLength / sizeof(wchar_t);
      for (const std::wstring& name : names) {
        if (sameName(change->FileName, length, name)) return true;
      }
      if (change->NextEntryOffset == 0) break;
      at += change->NextEntryOffset;
    }
    return false;
  }
};

Watch::Watch() = default;

Watch::~Watch() {
  for (auto& directory : directories_) {
    ::CancelIoEx(directory->handle, &directory->overlapped);
    DWORD ignored;
    ::GetOverlappedResult(directory->handle, &directory->overlapped, &ignored, TRUE);
    ::CloseHandle(directory->handle);
    ::CloseHandle(directory->overlapped.hEvent);
  }
}

Reason Watch::add(const std::wstring& name) {
  size_t partAt = lastPartAt(name);
  std::wstring part = name.substr(partAt);
  if (part.empty()) return EISDIR;
  std::wstring folder = partAt == 0 ? L"." : name.substr(0, partAt);
  auto directory = std::make_unique<Directory>();
  directory->handle =
      ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (directory->handle == INVALID_HANDLE_VALUE) return lastReason();
  identityOf(directory->handle, &directory->identity);
  for (auto& watched : directories_) {
    if (watched->identity == directory->identity && directory->identity != FileIdentity{}) {
      ::CloseHandle(directory->handle);
      for (const std::wstring& known : watched->names) {
        if (sameName(known.c_str(), known.size(), part)) return kNoReason;
      }
      watched->names.push_back(part);
      return kNoReason;
    }
  }
  directory->overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (directory->overlapped.hEvent == nullptr || !directory->start()) {
    Reason reason = lastReason();
    ::CloseHandle(directory->handle);
    if (directory->overlapped.hEvent != nullptr) ::CloseHandle(directory->overlapped.hEvent);
    return reason;
  }
  directory->names.push_back(part);
  directories_.push_back(std::move(directory));
  return kNoReason;
}

bool Watch::nextChanges(unsigned long milliseconds, bool* failed) {
  std::vector<HANDLE> events;
  for (auto& directory : directories_) events.push_back(directory->overlapped.hEvent);
  DWORD which = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE,
                                         milliseconds);
  if (which == WAIT_TIMEOUT) return false;
  if (which >= WAIT_OBJECT_0 + events.size()) {
    *failed = true;
    return false;
  }
  Directory& directory = *directories_[which - WAIT_OBJECT_0];
  DWORD size = 0;
  bool read = ::GetOverlappedResult(directory.handle, &directory.overlapped, &size, FALSE) != 0;
  // Events that were lost are reported as a failure of their own: any of them may be ours.
  bool lost = !read && ::GetLastError() == ERROR_NOTIFY_ENUM_DIR;
  if (!read && !lost) {
    *failed = true;
    return false;
  }
  bool concerned = lost || directory.concerned(size);
  if (!directory.start()) *failed = true;
  return concerned;
}

WatchResult Watch::wait() {
  if (directories_.empty()) return WatchResult::kFailed;
  bool failed = false;
  while (!nextChanges(INFINITE, &failed)) {
    if (failed) return WatchResult::kFailed;
  }
  // Let the rest of the change come: until no change of a watched file has come for a while
  // (other files of the same directories may change all the time).
  while (!failed && nextChanges(kSettleMilliseconds, &failed)) {
  }
  return WatchResult::kChanged;
}

}  // namespace irtl::windows
