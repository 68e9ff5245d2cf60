#include "platform/windows_outputs.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows_errors.h"
#include "platform/windows_files.h"
#include "platform/windows_names.h"

namespace irtl::windows {

namespace {

using Book = OutputBook<OutputCalls>;

// The ending events remove the temporary files before the program ends by them. A file still
// open is removed when the program's handles close as it ends.
void removeTemporaries() {
  for (Book::Temporary* temporary = Book::temporaries; temporary != nullptr;
       temporary = temporary->next) {
    ::DeleteFileW(temporary->path.c_str());
  }
}

// The file that `name` finally names, when it is a symbolic link (or another reparse point
// that leads to a file): the link stays, the file it names is replaced.
std::wstring followLinks(const std::wstring& name, DWORD attributes) {
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
  HANDLE file = openToAsk(name);
  if (file == INVALID_HANDLE_VALUE) return name;
  std::wstring final(MAX_PATH, L'\0');
  DWORD size = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED);
  if (size >= final.size()) {
    final.resize(size + 1);
    size = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED);
  }
  ::CloseHandle(file);
  if (size == 0 || size >= final.size()) return name;
  final.resize(size);
  return final;
}

// Six letters or digits, different for every call of a run and for runs at once.
std::wstring uniqueLetters() {
  static uint64_t state = 0;
  if (state == 0) {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    state = static_cast<uint64_t>(counter.QuadPart) ^ (uint64_t{::GetCurrentProcessId()} << 32);
  }
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring letters;
  for (int i = 0; i < 6; ++i) {
    // One step of a 64-bit linear congruential generator: ample for names tried once.
    state = state * 6364136223846793005u + 1442695040888963407u;
    letters.push_back(kLetters[(state >> 33) % 62]);
  }
  return letters;
}

// The attributes of the old file that the new one keeps; the others (read-only refuses the
// replacement before it starts) are the system's business.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

Reason OutputCalls::closeHandle(Handle handle) {
  HANDLE system = handles->take(handle);
  if (system == nullptr) return EBADF;
  return ::CloseHandle(system) ? kNoReason : lastReason();
}

void OutputCalls::removeFile(const Name& name) {
  ::DeleteFileW(name.c_str());
}

Reason OutputCalls::moveOver(const Name& from, const Name& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? kNoReason
                                                                            : lastReason();
}

OpenResult Outputs::openDirectly(const std::wstring& name, bool device) {
  HANDLE file = ::CreateFileW(
      name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, device ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastFailedOpen();
  OpenResult opened{system().handles->add(file), kOpenOk};
  identityOf(file, &opened.identity);
  return opened;
}

OpenResult Outputs::create(const std::wstring& name) {
  // A device's name stands for the device in every directory: nothing is made beside it.
  if (isDeviceName(fullNameOf(name))) return openDirectly(name, true);
  Book::Output output;
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  DWORD oldAttributes = FILE_ATTRIBUTE_NORMAL;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {-1, kAccessDenied, EISDIR};
    // A read-only file is refused as Windows refuses to write it (also where a check of the
    // attribute is not made, as under Wine run as root).
    if (attributes & FILE_ATTRIBUTE_READONLY) return {-1, kAccessDenied, EACCES};
    output.target = followLinks(name, attributes);
    // Permission to replace the file is permission to write it, as when it was emptied.
    HANDLE probe = ::CreateFileW(output.target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                 kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return lastFailedOpen();
    BY_HANDLE_FILE_INFORMATION info;
    bool known = identityOf(probe, &output.replaced, &info);
    ::CloseHandle(probe);
    // A file that is not on a disk (a pipe a link leads to) is written where it stands.
    if (!known) return openDirectly(name, true);
    output.replaces = true;
    oldAttributes = (info.dwFileAttributes & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL;
  } else {
    DWORD error = ::GetLastError();
    // A missing directory is left to the temporary file to report.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      return openDirectly(name, false);
    }
    output.target = name;
  }
  size_t partAt = lastPartAt(output.target);
  if (partAt == output.target.size()) return openDirectly(name, false);  // "dir\": no file name

  EndingHeld held;
  onEndingEvents(removeTemporaries);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporaryName;
  for (int tries = 0; tries < 100 && file == INVALID_HANDLE_VALUE; ++tries) {
    temporaryName = output.target.substr(0, partAt) + L".irtl-" + uniqueLetters();
    // Open to removal, so that the ending handler can remove it while it is written.
    file = ::CreateFileW(temporaryName.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, oldAttributes,
                         nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return lastFailedOpen();
  OpenResult created{system().handles->add(file), kOpenOk};
  identityOf(file, &created.identity);
  created.replacesFile = output.replaces;
  created.replaces = output.replaced;
  created.writesUnseen = true;
  output.handle = created.handle;
  add(std::move(output), Book::newTemporary(std::move(temporaryName)));
  return created;
}

}  // namespace irtl::windows
