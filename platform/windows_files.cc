#include "platform/windows_files.h"

namespace irtl::windows {

bool identityOf(HANDLE handle, FileIdentity* identity, BY_HANDLE_FILE_INFORMATION* info) {
  BY_HANDLE_FILE_INFORMATION own;
  BY_HANDLE_FILE_INFORMATION* told = info != nullptr ? info : &own;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, told)) {
    return false;
  }
  identity->device = told->dwVolumeSerialNumber;
  identity->inode = (static_cast<uint64_t>(told->nFileIndexHigh) << 32) | told->nFileIndexLow;
  return true;
}

HANDLE openToAsk(const std::wstring& name) {
  return ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace irtl::windows
