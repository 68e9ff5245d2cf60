#include "ansi/archive_library.h"

#if IRTL_PACKS
namespace irtl::ansi {

namespace {

template <typename Function>
bool find(Platform& platform, const char* name, Function& function) {
  function = reinterpret_cast<Function>(platform.librarySymbol(kArchiveFile, name));
  return function != nullptr;
}

}  // namespace

bool loadArchiveLibrary(Platform& platform, ArchiveLibrary& library) {
  return find(platform, "archive_read_new", library.readNew) &&
         find(platform, "archive_read_support_format_zip", library.supportZip) &&
         find(platform, "archive_read_set_read_callback", library.setRead) &&
         find(platform, "archive_read_set_seek_callback", library.setSeek) &&
         find(platform, "archive_read_set_skip_callback", library.setSkip) &&
         find(platform, "archive_read_set_callback_data", library.setData) &&
         find(platform, "archive_read_open1", library.open) &&
         find(platform, "archive_read_next_header", library.nextHeader) &&
         find(platform, "archive_read_data", library.readData) &&
         find(platform, "archive_error_string", library.errorString) &&
         find(platform, "archive_read_free", library.free) &&
         find(platform, "archive_entry_pathname", library.pathname) &&
         find(platform, "archive_entry_pathname_utf8", library.pathnameUtf8) &&
         find(platform, "archive_entry_size", library.size) &&
         find(platform, "archive_entry_size_is_set", library.sizeIsSet) &&
         find(platform, "archive_entry_filetype", library.fileType) &&
         find(platform, "archive_entry_is_encrypted", library.isEncrypted);
}

}  // namespace irtl::ansi
#endif
