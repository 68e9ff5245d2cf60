#include "lsp/compile_files.h"

#include "compiler/compile.h"
#include "lsp/file_uri.h"
#include "platform/name_syntax.h"

namespace irtl::lsp {

std::string pathOfCompileFile(const Document& document, std::string_view name) {
  if (name.empty()) return {};
  std::string path = nameInDirectory(document.directory, name);
  if (nameRootLength(path) == 0) return {};
  return normalPath(path);
}

namespace {

// A file beyond this size is not read for its places (its places are then the compiler's
// lines and columns).
constexpr uint64_t kMaxReadFile = 16ull << 20;

OpenResult openRegular(Platform& platform, const std::string& path) {
  return platform.openForReading(reinterpret_cast<const uint8_t*>(path.data()), path.size(),
                                 OpenMode::kRegularOnly);
}

// Reads a whole regular file through the platform; false when it cannot be opened or read, or
// is larger than `limit`.
bool readWholeFile(Platform& platform, const std::string& path, uint64_t limit,
                   std::string& bytes) {
  OpenResult opened = openRegular(platform, path);
  if (!opened.ok()) return false;
  bool whole = opened.size <= limit;
  bytes.clear();
  if (whole) bytes.reserve(static_cast<size_t>(opened.size));
  uint8_t block[4096];
  while (whole) {
    ReadResult got = platform.read(opened.handle, block, sizeof block);
    if (got.failed || bytes.size() + got.count > limit) whole = false;
    if (!whole || got.count == 0) break;
    bytes.append(reinterpret_cast<const char*>(block), got.count);
  }
  platform.close(opened.handle);
  return whole;
}

}  // namespace

bool readSourceFile(Platform& platform, const std::string& path, std::string& bytes) {
  return readWholeFile(platform, path, kMaxReadFile, bytes);
}

std::optional<uint64_t> fileSize(Platform& platform, const std::string& path) {
  OpenResult opened = openRegular(platform, path);
  if (!opened.ok()) return std::nullopt;
  platform.close(opened.handle);
  return opened.size;
}

std::string CompileFiles::uriOf(uint32_t file) const {
  if (file == 0) return document_.uri;
  if (file >= document_.analysis.files.size()) return {};
  std::string path = pathOfCompileFile(document_, document_.analysis.files[file]);
  return path.empty() ? std::string() : uriOfPath(path);
}

const CompileFiles::Loaded* CompileFiles::load(uint32_t file) {
  if (file == 0) return nullptr;
  std::unique_ptr<Loaded>& slot = loaded_[file];
  if (slot == nullptr) {
    slot = std::make_unique<Loaded>();
    if (file < document_.analysis.files.size()) {
      std::string path = pathOfCompileFile(document_, document_.analysis.files[file]);
      slot->read = !path.empty() && readWholeFile(platform_, path, kMaxReadFile, slot->bytes);
      if (slot->read) slot->lines.build(slot->bytes);
    }
  }
  return slot.get();
}

const std::string* CompileFiles::bytesOf(uint32_t file) {
  if (file == 0) return &document_.bytes;
  const Loaded* loaded = load(file);
  return loaded->read ? &loaded->bytes : nullptr;
}

bool CompileFiles::tokenAtPlace(uint32_t file, uint64_t offset, IndexedToken& token) {
  const std::string* bytes = bytesOf(file);
  if (bytes == nullptr || offset >= bytes->size()) return false;
  const std::vector<TokenIndex>& tokens = document_.analysis.tokens;
  return file < tokens.size() && tokens[file].tokenStartingAt(offset, token);
}

Json CompileFiles::rangeOf(uint32_t file, FileRange range, const CompilePlace& place) {
  const LineMap* lines = nullptr;
  if (file == 0) {
    lines = &document_.lines;
  } else if (const Loaded* loaded = load(file); loaded->read) {
    lines = &loaded->lines;
  }
  if (lines == nullptr) {
    // Only the compiler's place is known: the line, and the column in bytes.
    TextPosition start{static_cast<uint32_t>(place.line - 1),
                       static_cast<uint32_t>(place.column - 1)};
    TextPosition end{start.line,
                     static_cast<uint32_t>(start.character + (range.end - range.start))};
    return rangeJson(start, end);
  }
  return rangeJson(*lines, range.start, range.end);
}

Json CompileFiles::locationOf(uint32_t file, FileRange range, const CompilePlace& place) {
  Json location = Json::object();
  location["uri"] = uriOf(file);
  location["range"] = rangeOf(file, range, place);
  return location;
}

}  // namespace irtl::lsp
