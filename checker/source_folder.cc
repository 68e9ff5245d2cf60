#include "checker/source_folder.h"

#include <cerrno>
#include <cstring>

#include "compiler/compile.h"
#include "platform/name_syntax.h"
#include "platform/scoped_handle.h"
#include "toolkit/shown_text.h"

namespace irtl::checker {

namespace {

OpenResult openRegular(Platform& platform, const std::string& name) {
  return platform.openForReading(reinterpret_cast<const uint8_t*>(name.data()), name.size(),
                                 OpenMode::kRegularOnly);
}

// Fills `buffer` from `handle` as far as the file goes; false when a read fails.
bool readFull(Platform& platform, Handle handle, uint8_t* buffer, size_t size, size_t* got) {
  *got = 0;
  while (*got < size) {
    ReadResult read = platform.read(handle, buffer + *got, size - *got);
    if (read.failed) return false;
    if (read.count == 0) break;
    *got += read.count;
  }
  return true;
}

enum class Sameness { kSame, kDiffer, kUnknown };

// Whether two open regular files hold the same bytes.
Sameness compareBytes(Platform& platform, const OpenResult& a, const OpenResult& b) {
  if (a.identity == b.identity) return Sameness::kSame;
  if (a.size != b.size) return Sameness::kDiffer;
  constexpr size_t kPiece = 4096;
  uint8_t first[kPiece];
  uint8_t second[kPiece];
  for (;;) {
    size_t gotFirst = 0;
    size_t gotSecond = 0;
    if (!readFull(platform, a.handle, first, kPiece, &gotFirst) ||
        !readFull(platform, b.handle, second, kPiece, &gotSecond)) {
      return Sameness::kUnknown;
    }
    if (gotFirst != gotSecond || std::memcmp(first, second, gotFirst) != 0) {
      return Sameness::kDiffer;
    }
    if (gotFirst < kPiece) return Sameness::kSame;
  }
}

std::string quoted(std::string_view name) {
  return "'" + toolkit::shownText(name) + "'";
}

}  // namespace

std::string noteOnSourceFolder(const IncludeBase& where, std::string_view name) {
  if (where.platform == nullptr || name.empty() || nameRootLength(name) != 0) return {};
  std::string atBase = nameInDirectory(where.base, name);
  std::string beside = nameInDirectory(where.sourceFolder, name);
  if (atBase == beside) return {};
  Platform& platform = *where.platform;
  OpenResult baseFile = openRegular(platform, atBase);
  ScopedHandle baseHandle(platform, baseFile.ok() ? baseFile.handle : -1);
  OpenResult besideFile = openRegular(platform, beside);
  ScopedHandle besideHandle(platform, besideFile.ok() ? besideFile.handle : -1);
  if (!baseFile.ok() && !besideFile.ok()) return {};

  std::string run = where.shownBase == "." ? std::string("the current directory")
                                           : toolkit::shownName(where.shownBase);
  std::string shown = toolkit::shownName(nameInDirectory(where.shownBase, name));
  std::string reads = "irtc, run in " + run + ", reads " + shown;
  if (!baseFile.ok()) {
    bool missing = baseFile.reason == ENOENT || baseFile.reason == ENOTDIR;
    return quoted(name) + " is found beside the source, but " + reads + ", which " +
           (missing ? "does not exist" : "it cannot open");
  }
  if (!besideFile.ok()) return reads + "; there is no " + quoted(name) + " beside the source";
  if (compareBytes(platform, baseFile, besideFile) != Sameness::kDiffer) return {};
  return quoted(name) + " beside the source differs from " + shown + ", which irtc, run in " + run +
         ", reads";
}

}  // namespace irtl::checker
