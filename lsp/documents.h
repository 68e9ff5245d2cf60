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
  std::string path;       // of the file on the disk; empty when the URI names none
  std::string directory;  // that includes and copies are taken from: the server's base
  std::string name;       // that the compile names the source by
  int64_t version = 0;
  std::string bytes;
  LineMap lines;
  Analysis analysis;
  // The URIs that the last publication gave diagnostics, so that the next can clear them.
  std::vector<std::string> published;
};

// Names the document after its URI, for a compile that takes names from `base`
// (placeDocument), and takes `text` (UTF-8) as its bytes.
void startDocument(Document& document, std::string_view uri, int64_t version, std::string_view text,
                   std::string_view base);

// Names the document for a compile that takes names from `base` (empty: the current directory),
// as irtc run there would be given the source: by its path below the base, or by its whole
// path; a document that is no file, or whose path irtc could not be given, as "source.irt".
void placeDocument(Document& document, std::string_view base);

// Replaces the bytes from `from` to `to` with those of `text`; the whole text without a range.
void replaceText(Document& document, uint64_t from, uint64_t to, std::string_view text);
void replaceAll(Document& document, std::string_view text);

// The name a source is compiled by: `name`, unless the command line of the compiler could not
// carry it (a blank or a control byte in it) or it would name the console.
std::string compileName(std::string_view name);

}  // namespace irtl::lsp
