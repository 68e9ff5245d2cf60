#include "checker/source_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

// The steps of a directory's name past its root, "." and empty ones left out; false when one
// is "..", which only the file system can follow (up from a linked folder is not where its name
// says).
bool stepsOf(std::string_view name, std::vector<std::string_view>& steps) {
  size_t at = nameRootLength(name);
  while (at <= name.size()) {
    size_t end = at;
    while (end < name.size() && !isNameSeparator(name[end])) ++end;
    std::string_view step = name.substr(at, end - at);
    if (step == "..") return false;
    if (!step.empty() && step != ".") steps.push_back(step);
    at = end + 1;
  }
  return true;
}

// Whether two steps, or two roots, name the same thing: byte for byte, or in any case where the
// system finds names so.
bool sameStep(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return kNamesInAnyCase && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return fold(x) == fold(y); });
}

// The part of a root that tells where it is: its drive, and whether a separator follows.
std::string rootOf(std::string_view name) {
  size_t length = nameRootLength(name);
  size_t drive = startsWithDrive(name) ? 2 : 0;
  return std::string(name.substr(0, drive)) + (length > drive ? "/" : "");
}

// The folder `to` as named from the folder `from`, both named alike (from the root, or from the
// current directory, which "" is): a "../" for each step of `from` past where they part, then
// the rest of `to`, each step with its "/". Empty when it cannot be told, or they are one.
std::string folderFrom(std::string_view from, std::string_view to) {
  if (!sameStep(rootOf(from), rootOf(to))) return {};
  std::vector<std::string_view> fromSteps;
  std::vector<std::string_view> toSteps;
  if (!stepsOf(from, fromSteps) || !stepsOf(to, toSteps)) return {};
  size_t common = 0;
  while (common < fromSteps.size() && common < toSteps.size() &&
         sameStep(fromSteps[common], toSteps[common])) {
    ++common;
  }
  std::string folder;
  for (size_t i = common; i < fromSteps.size(); ++i) folder += "../";
  for (size_t i = common; i < toSteps.size(); ++i) {
    folder += toSteps[i];
    folder += '/';
  }
  return folder;
}

// Whether the file-name word of a directive can give `name`: a blank, a TAB, a line end or "]"
// would end the word, and irtc lower-cases A to Z. A "/" in it names a folder, as the
// directive's word is no label that the mark would make a definition.
bool directiveCanName(std::string_view name) {
  for (char byte : name) {
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == ']' ||
        (byte >= 'A' && byte <= 'Z')) {
      return false;
    }
  }
  return true;
}

// The name by which irtc, run in the base, reads the file `beside` that the source's folder
// holds for `name`: the source's folder named from the base, then `name`. Empty when there is
// none that a directive can give, or when the name, opened, reaches another file.
std::string nameReachingBeside(const IncludeBase& where, std::string_view name,
                               const FileIdentity& beside) {
  std::string folder = folderFrom(where.base, where.sourceFolder);
  if (folder.empty()) return {};
  std::string reaching = folder + std::string(name);
  // Where names are found in any case, the word irtc lower-cases still reaches the file.
  if (kNamesInAnyCase) {
    for (char& byte : reaching) {
      if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    }
  }
  if (!directiveCanName(reaching)) return {};
  OpenResult reached = openRegular(*where.platform, nameInDirectory(where.base, reaching));
  if (!reached.ok()) return {};
  where.platform->close(reached.handle);
  return reached.identity == beside ? reaching : std::string();
}

}  // namespace

SourceFolderNote noteOnSourceFolder(const IncludeBase& where, std::string_view name) {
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
    return {quoted(name) + " is found beside the source, but " + reads + ", which " +
                (missing ? "does not exist" : "it cannot open"),
            nameReachingBeside(where, name, besideFile.identity)};
  }
  if (!besideFile.ok()) return {reads + "; there is no " + quoted(name) + " beside the source", {}};
  if (compareBytes(platform, baseFile, besideFile) != Sameness::kDiffer) return {};
  return {quoted(name) + " beside the source differs from " + shown + ", which irtc, run in " +
              run + ", reads",
          {}};
}

}  // namespace irtl::checker
