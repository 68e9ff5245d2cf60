#include "ansi/art_pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ansi/held_file.h"
#include "platform/scoped_block.h"
#include "toolkit/file_names.h"

namespace irtl::ansi {

#if IRTL_PACKS
namespace {

ArtPack& packOf(void* data) {
  return *static_cast<ArtPack*>(data);
}

// Why the pack cannot be read on: a read or positioning of its file failed, for `reason`.
void readFailed(ArtPack& pack, Reason reason) {
  pack.problem = "a read failed";
  std::string text = pack.platform->reasonText(reason);
  if (!text.empty()) pack.problem.append(": ").append(text);
}

la_ssize_t readPack(struct archive*, void* data, const void** buffer) {
  ArtPack& pack = packOf(data);
  ReadResult result = pack.platform->read(pack.handle, pack.block, kBlockSize);
  if (result.failed) {
    readFailed(pack, result.reason);
    return ARCHIVE_FATAL;
  }
  pack.position += result.count;
  *buffer = pack.block;
  return static_cast<la_ssize_t>(result.count);
}

// The pack's file to `position`, within it; false when the platform cannot put it there.
bool moveTo(ArtPack& pack, uint64_t position) {
  SeekResult sought = pack.platform->seekFromStart(pack.handle, position);
  if (!sought.ok) {
    readFailed(pack, sought.reason);
    return false;
  }
  pack.position = position;
  return true;
}

la_int64_t seekPack(struct archive*, void* data, la_int64_t offset, int whence) {
  ArtPack& pack = packOf(data);
  int64_t from = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<int64_t>(pack.position)
                                      : static_cast<int64_t>(pack.size);
  int64_t target = from + offset;
  if (target < 0 || !moveTo(pack, static_cast<uint64_t>(target))) return ARCHIVE_FATAL;
  return target;
}

la_int64_t skipPack(struct archive*, void* data, la_int64_t request) {
  ArtPack& pack = packOf(data);
  if (request <= 0) return 0;
  uint64_t target = std::min(pack.size, pack.position + static_cast<uint64_t>(request));
  uint64_t from = pack.position;
  if (!moveTo(pack, target)) return ARCHIVE_FATAL;
  return static_cast<la_int64_t>(target - from);
}

std::string libraryProblem(ArtPack& pack) {
  if (!pack.problem.empty()) return pack.problem;
  const char* text = pack.library.errorString(pack.reader);
  return text != nullptr ? text : "libarchive cannot read it";
}

}  // namespace
#endif

bool isPackName(std::string_view name) {
  std::string_view part = lastPart(name);
  size_t at = toolkit::extensionAt(part);
  if (part.size() - at != 4) return false;
  std::string_view extension = part.substr(at + 1);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(extension[0]) == 'z' && lower(extension[1]) == 'i' && lower(extension[2]) == 'p';
}

bool namesPackEntry(std::string_view name) {
  for (size_t colon = name.find(':'); colon != std::string_view::npos;
       colon = name.find(':', colon + 1)) {
    if (isPackName(name.substr(0, colon))) return true;
  }
  return false;
}

bool isZipSignature(const uint8_t* head, size_t size) {
  return size >= 4 && head[0] == 'P' && head[1] == 'K' &&
         ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

#if IRTL_PACKS

bool openPack(ArtPack& pack, Platform& platform, Handle handle, uint8_t* block) {
  pack.platform = &platform;
  pack.handle = handle;
  pack.block = block;
  if (!loadArchiveLibrary(platform, pack.library)) {
    pack.problem =
        std::string("libarchive cannot be loaded (") + kArchiveFile + ", " + kArchivePackage + ")";
    return false;
  }
  SeekResult end = platform.seekToEnd(handle);
  if (!end.ok || !platform.seekFromStart(handle, 0).ok) {
    pack.problem = "an art pack is read from a file, not a pipe";
    return false;
  }
  pack.size = end.position;
  pack.reader = pack.library.readNew();
  if (pack.reader == nullptr) {
    pack.problem = "not enough memory for libarchive";
    return false;
  }
  const ArchiveLibrary& library = pack.library;
  if (library.supportZip(pack.reader) != ARCHIVE_OK ||
      library.setRead(pack.reader, readPack) != ARCHIVE_OK ||
      library.setSeek(pack.reader, seekPack) != ARCHIVE_OK ||
      library.setSkip(pack.reader, skipPack) != ARCHIVE_OK ||
      library.setData(pack.reader, &pack) != ARCHIVE_OK ||
      library.open(pack.reader) != ARCHIVE_OK) {
    pack.problem = libraryProblem(pack);
    return false;
  }
  return true;
}

PackStep nextEntry(ArtPack& pack, PackEntry& entry) {
  entry = PackEntry{};
  int status = pack.library.nextHeader(pack.reader, &pack.entry);
  if (status == ARCHIVE_EOF) return PackStep::kEnd;
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
    pack.problem = libraryProblem(pack);
    return PackStep::kFailed;
  }
  const ArchiveLibrary& library = pack.library;
  const char* name = library.pathname(pack.entry);
  if (name == nullptr) name = library.pathnameUtf8(pack.entry);
  entry.name = name != nullptr ? name : "";
  entry.file = library.fileType(pack.entry) == AE_IFREG;
  entry.encrypted = library.isEncrypted(pack.entry) != 0;
  entry.sizeKnown = library.sizeIsSet(pack.entry) != 0;
  entry.size = entry.sizeKnown ? static_cast<uint64_t>(library.size(pack.entry)) : 0;
  return PackStep::kEntry;
}

bool holdEntry(ArtPack& pack, const PackEntry& entry, std::vector<uint8_t>& bytes,
               std::string& problem) {
  bytes.clear();
  if (entry.encrypted) {
    problem = "it is encrypted";
    return false;
  }
  if (entry.sizeKnown && entry.size > kMostHeldBytes) {
    problem = kTooLargeToHold;
    return false;
  }
  bytes.reserve(static_cast<size_t>(entry.size));
  for (;;) {
    size_t filled = bytes.size();
    // A read may fill one more byte than is held, to learn that the entry is too large.
    size_t room = std::min(kBlockSize, kMostHeldBytes + 1 - filled);
    bytes.resize(filled + room);
    la_ssize_t got = pack.library.readData(pack.reader, bytes.data() + filled, room);
    if (got < 0) {
      bytes.clear();
      problem = libraryProblem(pack);
      return false;
    }
    bytes.resize(filled + static_cast<size_t>(got));
    if (bytes.size() > kMostHeldBytes) {
      bytes.clear();
      problem = kTooLargeToHold;
      return false;
    }
    if (got == 0) return true;
  }
}

void closePack(ArtPack& pack) {
  if (pack.reader != nullptr) pack.library.free(pack.reader);
  pack.reader = nullptr;
  pack.entry = nullptr;
}
#else
// Without the library no pack is opened, so nothing is read from one nor closed.
bool openPack(ArtPack& pack, Platform& platform, Handle handle, uint8_t* block) {
  pack.platform = &platform;
  pack.handle = handle;
  pack.block = block;
  pack.problem = kPacksLeftOut;
  return false;
}

PackStep nextEntry(ArtPack& pack, PackEntry& entry) {
  entry = PackEntry{};
  pack.problem = kPacksLeftOut;
  return PackStep::kFailed;
}

bool holdEntry(ArtPack&, const PackEntry&, std::vector<uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  problem = kPacksLeftOut;
  return false;
}

void closePack(ArtPack&) {}
#endif

bool startsAsPack(Platform& platform, Handle handle) {
  SeekResult end = platform.seekToEnd(handle);
  if (!end.ok || !platform.seekFromStart(handle, 0).ok) return false;
  uint8_t head[4];
  size_t got = 0;
  while (got < sizeof head) {
    ReadResult result = platform.read(handle, head + got, sizeof head - got);
    if (result.failed || result.count == 0) break;
    got += result.count;
  }
  return platform.seekFromStart(handle, 0).ok && isZipSignature(head, got);
}

bool openPackOfPath(Platform& platform, std::string_view name, toolkit::InputFile& pack,
                    std::string_view& path) {
  for (size_t colon = name.find(':'); colon != std::string_view::npos;
       colon = name.find(':', colon + 1)) {
    if (colon > 0 &&
        toolkit::openInput(platform, name.substr(0, colon), OpenMode::kRegularOnly, pack)) {
      path = name.substr(colon + 1);
      return true;
    }
  }
  return false;
}

HeldEntry holdPackEntry(Platform& platform, Handle handle, std::string_view path,
                        std::vector<uint8_t>& bytes, std::string& problem) {
  ScopedBlock block(platform);
  if (block.bytes == nullptr) return HeldEntry::kNoMemory;
  ArtPack pack;
  PackCloser closer(pack);
  if (!openPack(pack, platform, handle, block.bytes)) {
    problem = pack.problem;
    return HeldEntry::kPackUnreadable;
  }
  PackEntry entry;
  for (;;) {
    PackStep step = nextEntry(pack, entry);
    if (step == PackStep::kFailed) {
      problem = pack.problem;
      return HeldEntry::kPackUnreadable;
    }
    if (step == PackStep::kEnd) return HeldEntry::kNoSuchEntry;
    if (entry.file && entry.name == path) break;
  }
  return holdEntry(pack, entry, bytes, problem) ? HeldEntry::kHeld : HeldEntry::kEntryUnreadable;
}

bool staysInside(std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string_view lastPart(std::string_view name) {
  return name.substr(name.find_last_of("/\\") + 1);
}

}  // namespace irtl::ansi
