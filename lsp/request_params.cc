// The parameters that many requests share: the document they concern and a stretch of it.
#include <utility>

#include "lsp/features.h"

namespace irtl::lsp {

Document* requestDocument(Server& server, const Json& params, Reply* error) {
  std::string uri;
  if (!documentUri(params, &uri)) {
    *error = failure(kInvalidParams, "no textDocument.uri");
    return nullptr;
  }
  Document* document = findDocument(server, uri);
  if (document == nullptr) *error = failure(kInvalidParams, "the document is not open: " + uri);
  return document;
}

bool requestRange(const Json& params, std::string_view key, const Document& document,
                  FileRange* range) {
  const Json* given = member(params, key);
  const Json* start = given != nullptr ? member(*given, "start") : nullptr;
  const Json* end = given != nullptr ? member(*given, "end") : nullptr;
  TextPosition from;
  TextPosition to;
  if (start == nullptr || end == nullptr || !readPosition(*start, &from) ||
      !readPosition(*end, &to)) {
    return false;
  }
  range->start = document.lines.offsetOf(from);
  range->end = document.lines.offsetOf(to);
  if (range->end < range->start) std::swap(range->start, range->end);
  return true;
}

}  // namespace irtl::lsp
