// A ZIP pack of art, read through libarchive as it comes: the library is handed the pack's
// bytes from the platform's reads of the open file (and positions it through the platform), so
// that nothing but the platform touches the system, and nothing is ever unpacked to disk. One
// entry at a time is held in memory (held_file.h), at most kMostHeldBytes of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/archive_library.h"
#include "platform/platform.h"
#include "toolkit/program_files.h"

namespace irtl::ansi {

struct PackEntry {
  std::string name;   // as the pack has it
  bool file = false;  // a file, not a folder or a link
  bool encrypted = false;
  bool sizeKnown = false;
  uint64_t size = 0;
};

// The pack being read, and what libarchive's callbacks read it with.
struct ArtPack {
  ArchiveLibrary library;
  struct archive* reader = nullptr;
  struct archive_entry* entry = nullptr;
  Platform* platform = nullptr;
  Handle handle = -1;
  uint8_t* block = nullptr;  // kBlockSize bytes, the pack's own: the library reads from it
  uint64_t position = 0;
  uint64_t size = 0;
  std::string problem;  // why the pack could not be read on
};

// True when `name` is that of a ZIP pack (its extension is .zip in any case), which -o
// converts entry by entry.
bool isPackName(std::string_view name);
// True when `name` reads as PACK.zip:PATH, the file PATH of a pack: a part before one of its
// colons is a pack's name.
bool namesPackEntry(std::string_view name);

// True when the first bytes of a file (`size` of them) are a ZIP file's.
bool isZipSignature(const uint8_t* head, size_t size);

// Starts reading the pack open as `handle` (a file that can be positioned) with `block`, which
// nothing else may use until the pack is closed. False, with pack.problem, when the library
// cannot be loaded or the file is no pack it reads.
bool openPack(ArtPack& pack, Platform& platform, Handle handle, uint8_t* block);

enum class PackStep : uint8_t { kEntry, kEnd, kFailed };
// The next entry of the pack; kFailed with pack.problem when the pack cannot be read on.
PackStep nextEntry(ArtPack& pack, PackEntry& entry);
// Reads the entry just reached into `bytes`. False, with `problem`, when it is larger than
// kMostHeldBytes, encrypted, or cannot be read.
bool holdEntry(ArtPack& pack, const PackEntry& entry, std::vector<uint8_t>& bytes,
               std::string& problem);
void closePack(ArtPack& pack);

// Closes the pack however the run ends.
class PackCloser {
 public:
  explicit PackCloser(ArtPack& pack) : pack_(pack) {}
  PackCloser(const PackCloser&) = delete;
  PackCloser& operator=(const PackCloser&) = delete;
  ~PackCloser() { closePack(pack_); }

 private:
  ArtPack& pack_;
};

// True when the file open as `handle` can be positioned and starts as a ZIP file does; it is
// positioned at its start again.
bool startsAsPack(Platform& platform, Handle handle);

// Opens the pack of the name PACK:PATH: at the first colon before which the name is that of a
// regular file. False when there is none; else `pack` is open and `path` the rest of the name.
bool openPackOfPath(Platform& platform, std::string_view name, toolkit::InputFile& pack,
                    std::string_view& path);

enum class HeldEntry : uint8_t {
  kHeld,
  kPackUnreadable,   // `problem` tells why the pack cannot be read
  kNoSuchEntry,      // the pack holds no file of that path
  kEntryUnreadable,  // `problem` tells why the entry cannot be read
  kNoMemory,
};
// Reads the file `path` of the pack open as `handle` into `bytes`.
HeldEntry holdPackEntry(Platform& platform, Handle handle, std::string_view path,
                        std::vector<uint8_t>& bytes, std::string& problem);

// True when an entry's name, as a path below a folder, stays inside it: it is not absolute (no
// leading / or \, no drive such as C:) and no part of it is "..".
bool staysInside(std::string_view name);
// The entry's last part (after its last / or \), as a source file is named after it.
std::string_view lastPart(std::string_view name);

}  // namespace irtl::ansi
