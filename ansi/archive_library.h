// libarchive, which reads the ZIP packs that art comes in, loaded when a pack is first met:
// the programs that never read one never load it, nor the libraries it needs. The pack's
// bytes come to it from our own reads of the file (art_pack.h): the library opens nothing. A
// build without packs (IRTL_PACKS 0, for a machine that lacks the library) never loads it, and
// refuses every pack with kPacksLeftOut.
#pragma once

#if IRTL_PACKS
#include <archive.h>
#include <archive_entry.h>
#endif

#include "platform/platform.h"

namespace irtl::ansi {

// The library's file, as its runtime package installs it.
inline constexpr const char* kArchiveFile = "libarchive.so.13";
inline constexpr const char* kArchivePackage = "Debian's libarchive13";
// Whether this build reads packs at all.
inline constexpr bool kPacksBuilt = IRTL_PACKS != 0;
// Why a build without packs cannot read one.
inline constexpr const char* kPacksLeftOut =
    "this build reads no ZIP packs (it is built without libarchive)";

#if IRTL_PACKS
struct ArchiveLibrary {
  decltype(&::archive_read_new) readNew = nullptr;
  decltype(&::archive_read_support_format_zip) supportZip = nullptr;
  decltype(&::archive_read_set_read_callback) setRead = nullptr;
  decltype(&::archive_read_set_seek_callback) setSeek = nullptr;
  decltype(&::archive_read_set_skip_callback) setSkip = nullptr;
  decltype(&::archive_read_set_callback_data) setData = nullptr;
  decltype(&::archive_read_open1) open = nullptr;
  decltype(&::archive_read_next_header) nextHeader = nullptr;
  decltype(&::archive_read_data) readData = nullptr;
  decltype(&::archive_error_string) errorString = nullptr;
  decltype(&::archive_read_free) free = nullptr;
  decltype(&::archive_entry_pathname) pathname = nullptr;
  decltype(&::archive_entry_pathname_utf8) pathnameUtf8 = nullptr;
  decltype(&::archive_entry_size) size = nullptr;
  decltype(&::archive_entry_size_is_set) sizeIsSet = nullptr;
  decltype(&::archive_entry_filetype) fileType = nullptr;
  decltype(&::archive_entry_is_encrypted) isEncrypted = nullptr;
};

// Finds the library's functions; false when it is not installed (or lacks one of them).
bool loadArchiveLibrary(Platform& platform, ArchiveLibrary& library);
#else
struct ArchiveLibrary {};
#endif

}  // namespace irtl::ansi
