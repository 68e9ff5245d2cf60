// The documents the editor has open: their text as source bytes, where their lines stand, and
// what their last compilation told.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/analysis.h"
#include "lsp/line_map.h"

namespace irtl::lsp {

struct Document {
  std::string uri;
  std::string directory;  // that includes and copies are taken from (empty: the current one)
  std::string name;       // that the compile opens the source by
  int64_t version = 0;
  std::string bytes;
  LineMap lines;
  Analysis analysis;
  // The URIs that the last publication gave diagnostics, so that the next can clear them.
  std::vector<std::string> published;
};

// Names the document after its URI and takes `text` (UTF-8) as its bytes.
void startDocument(Document& document, std::string_view uri, int64_t version,
                   std::string_view text);

// Replaces the bytes from `from` to `to` with those of `text`; the whole text without a range.
void replaceText(Document& document, uint64_t from, uint64_t to, std::string_view text);
void replaceAll(Document& document, std::string_view text);

// The name a source is compiled by: its own file name, unless the command line of the compiler
// could not carry it (a blank or a control byte in it) or it would name the console.
std::string compileName(std::string_view baseName);

}  // namespace irtl::lsp
