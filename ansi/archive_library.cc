#include "ansi/archive_library.h"

#include "platform/library_symbol.h"

#if IRTL_PACKS
namespace irtl::ansi {

bool loadArchiveLibrary(Platform& platform, ArchiveLibrary& library) {
  const LibraryFunctions find{platform, kArchiveFile};
  return find("archive_read_new", library.readNew) &&
         find("archive_read_support_format_zip", library.supportZip) &&
         find("archive_read_set_read_callback", library.setRead) &&
         find("archive_read_set_seek_callback", library.setSeek) &&
         find("archive_read_set_skip_callback", library.setSkip) &&
         find("archive_read_set_callback_data", library.setData) &&
         find("archive_read_open1", library.open) &&
         find("archive_read_next_header", library.nextHeader) &&
         find("archive_read_data", library.readData) &&
         find("archive_error_string", library.errorString) &&
         find("archive_read_free", library.free) &&
         find("archive_entry_pathname", library.pathname) &&
         find("archive_entry_pathname_utf8", library.pathnameUtf8) &&
         find("archive_entry_size", library.size) &&
         find("archive_entry_size_is_set", library.sizeIsSet) &&
         find("archive_entry_filetype", library.fileType) &&
         find("archive_entry_is_encrypted", library.isEncrypted);
}

}  // namespace irtl::ansi
#endif
