#include "lsp/documents.h"

#include <algorithm>
#include <utility>

#include "compiler/irtc.h"
#include "lsp/file_uri.h"
#include "lsp/pc_text.h"
#include "platform/name_syntax.h"

namespace irtl::lsp {

std::string compileName(std::string_view name) {
  bool usable = !name.empty() && !namesConsole(name) && fitsCommandTail(name);
  return usable ? std::string(name) : std::string("source.irt");
}

namespace {

// Whether `path` begins with `base` as the system finds names: on Windows in any case (an
// editor gives "c:/...", the system's current directory "C:\...").
bool startsWithBase(std::string_view path, std::string_view base) {
  if (path.size() < base.size()) return false;
  auto fold = [](char c) { return kNamesInAnyCase && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  for (size_t i = 0; i < base.size(); ++i) {
    if (fold(path[i]) != fold(base[i])) return false;
  }
  return true;
}

}  // namespace

void placeDocument(Document& document, std::string_view base) {
  document.directory = base;
  std::string_view path = document.path;
  std::string_view below = path;
  if (!base.empty() && path.size() > base.size() && startsWithBase(path, base)) {
    // A root ("/", "c:/") ends in its separator; another directory is named without it.
    if (isNameSeparator(base.back())) {
      below = path.substr(base.size());
    } else if (isNameSeparator(path[base.size()])) {
      below = path.substr(base.size() + 1);
    }
  }
  document.name = compileName(below);
}

void startDocument(Document& document, std::string_view uri, int64_t version, std::string_view text,
                   std::string_view base) {
  document.uri = uri;
  document.path = pathOfUri(uri);  // on the disk; empty when the URI names no local file
  if (!document.path.empty()) document.path = normalPath(document.path);
  placeDocument(document, base);
  document.version = version;
  replaceAll(document, text);
}

void replaceAll(Document& document, std::string_view text) {
  document.bytes.clear();
  std::vector<uint64_t> wide;
  appendSourceBytes(document.bytes, text, wide);
  document.lines.build(document.bytes, std::move(wide));
}

void replaceText(Document& document, uint64_t from, uint64_t to, std::string_view text) {
  uint64_t size = document.bytes.size();
  to = std::min(to, size);
  from = std::min(from, to);
  std::string inserted;
  std::vector<uint64_t> insertedWide;
  appendSourceBytes(inserted, text, insertedWide);
  // The wide characters before the change stay, those replaced go, those after it move.
  const std::vector<uint64_t>& old = document.lines.wide();
  auto first = std::lower_bound(old.begin(), old.end(), from);
  auto last = std::lower_bound(first, old.end(), to);
  std::vector<uint64_t> wide(old.begin(), first);
  for (uint64_t offset : insertedWide) wide.push_back(offset + from);
  for (auto at = last; at != old.end(); ++at) wide.push_back(*at - (to - from) + inserted.size());
  document.bytes.replace(from, to - from, inserted);
  document.lines.build(document.bytes, std::move(wide));
}

}  // namespace irtl::lsp
