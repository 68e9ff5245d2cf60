// Inlay hints: after each label reference the five bytes it writes, and after each include or
// copy the size of the file it reads.
#include <map>
#include <optional>
#include <string>

#include "lsp/compile_files.h"
#include "lsp/features.h"

namespace irtl::lsp {

namespace {

// What a reference to `name` writes: the label's value, or "?????" where there is none.
std::string writtenValue(const Analysis& analysis, const std::string& name) {
  auto found = analysis.labels.find(name);
  if (found == analysis.labels.end() || found->second.definitions.empty() || !found->second.fits) {
    return "?????";
  }
  return fiveDigits(found->second.value);
}

Json hint(const Document& document, uint64_t at, std::string label, std::string tooltip) {
  Json json = Json::object();
  json["position"] = positionJson(document.lines.positionOf(at));
  json["label"] = std::move(label);
  json["tooltip"] = std::move(tooltip);
  json["paddingLeft"] = true;
  return json;
}

}  // namespace

Reply inlayHints(Server& server, const Json& params) {
  Reply reply;
  Document* document = requestDocument(server, params, &reply);
  if (document == nullptr) return reply;
  FileRange range;
  if (!requestRange(params, "range", *document, &range)) {
    return failure(kInvalidParams, "textDocument.uri and range are needed");
  }
  reply.result = Json::array();
  const Analysis& analysis = document->analysis;
  if (analysis.tokens.empty()) return reply;
  // A file many directives name is opened once.
  std::map<std::string, std::optional<uint64_t>> sizes;
  TokenIndex::Reader reader(analysis.tokens[0], range.start);
  IndexedToken token;
  while (reader.next(token) && token.start <= range.end) {
    if (token.end < range.start) continue;
    for (const IndexedWord& word : token.words) {
      if (word.taken != WordTaken::kLabelReference || word.end < range.start ||
          word.end > range.end) {
        continue;
      }
      reply.result.push_back(hint(*document, word.end,
                                  writtenValue(analysis, labelOf(analysis, word)),
                                  "the five bytes the reference writes"));
    }
    const IndexedWord* file = directiveFile(token);
    if (file == nullptr || token.end > range.end) continue;
    std::string path = pathOfCompileFile(*document, wordText(document->bytes, *file));
    if (path.empty()) continue;
    auto [entry, added] = sizes.try_emplace(path);
    if (added) entry->second = fileSize(*server.platform, path);
    if (!entry->second) continue;
    uint64_t size = *entry->second;
    reply.result.push_back(hint(*document, token.end,
                                std::to_string(size) + (size == 1 ? " byte" : " bytes"),
                                "the size of the file"));
  }
  return reply;
}

}  // namespace irtl::lsp
