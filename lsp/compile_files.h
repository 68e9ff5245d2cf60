// The files of a document's compilation as the editor names them: their URIs, their bytes and
// where their lines stand. The document is its own text; every other file is read from the
// disk when a place in it is asked for, once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lsp/documents.h"
#include "lsp/line_map.h"
#include "lsp/protocol.h"
#include "lsp/token_index.h"
#include "platform/platform.h"

namespace irtl::lsp {

struct FileRange {
  uint64_t start = 0;
  uint64_t end = 0;
};

class CompileFiles {
 public:
  CompileFiles(Platform& platform, const Document& document)
      : platform_(platform), document_(document) {}

  // The URI of a file of the compile; empty when it has none (a relative name of a document
  // that is no file).
  std::string uriOf(uint32_t file) const;
  // The bytes of a file, or nullptr when they cannot be read.
  const std::string* bytesOf(uint32_t file);
  // The protocol's range of `range` in `file`; `place` gives the line and column to fall back on
  // when the file cannot be read.
  Json rangeOf(uint32_t file, FileRange range, const CompilePlace& place);
  // A Location object: the URI and the range.
  Json locationOf(uint32_t file, FileRange range, const CompilePlace& place);

  // The token whose "[" stands at `offset` of `file`, as the compile took it; false when the file
  // cannot be read (its places are then only the compiler's lines and columns).
  bool tokenAtPlace(uint32_t file, uint64_t offset, IndexedToken& token);

 private:
  struct Loaded {
    bool read = false;
    std::string bytes;
    LineMap lines;
  };
  const Loaded* load(uint32_t file);

  Platform& platform_;
  const Document& document_;
  std::map<uint32_t, std::unique_ptr<Loaded>> loaded_;
};

// The path on the disk of the file a compile names `name` for `document`; empty when it has
// none.
std::string pathOfCompileFile(const Document& document, std::string_view name);

// The whole regular file at `path`, read through the platform; false when it cannot be opened
// or read, or is too large to be read for its places (16 MiB).
bool readSourceFile(Platform& platform, const std::string& path, std::string& bytes);

// The size of the regular file at `path`, opened through the platform; none when it cannot be
// opened.
std::optional<uint64_t> fileSize(Platform& platform, const std::string& path);

}  // namespace irtl::lsp
