// Workspace symbols: the labels of every source the server knows, where each is defined first
// (the definition that wins), whose names hold the query (in any case).
#include <set>
#include <string>
#include <utility>

#include "lsp/compile_files.h"
#include "lsp/features.h"
#include "lsp/finding_fixes.h"
#include "lsp/known_sources.h"
#include "lsp/pc_text.h"

namespace irtl::lsp {

namespace {

constexpr int kConstantSymbol = 14;

// The word of the token at `place` that defines the label `name`, or false.
bool definitionWord(CompileFiles& files, const Analysis& analysis, const CompilePlace& place,
                    const std::string& name, FileRange* range) {
  IndexedToken token;
  if (!files.tokenAtPlace(place.file, place.offset, token)) return false;
  for (const IndexedWord& word : token.words) {
    if (word.taken == WordTaken::kLabelDefinition && labelOf(analysis, word) == name) {
      *range = {word.start, word.end};
      return true;
    }
  }
  return false;
}

}  // namespace

Reply workspaceSymbols(Server& server, const Json& params) {
  std::string query;
  if (member(params, "query") != nullptr && !stringMember(params, "query", &query)) {
    return failure(kInvalidParams, "the query is a string");
  }
  std::string wanted;
  std::vector<uint64_t> wide;
  appendSourceBytes(wanted, query, wide);
  wanted = pcLowerCase(wanted);
  KnownSources known;
  gatherKnownSources(server, known);
  Reply reply;
  reply.result = Json::array();
  std::set<std::pair<std::string, uint64_t>> listed;  // the URI and offset of each definition
  for (const Document* source : known.documents) {
    CompileFiles files(*server.platform, *source);
    for (const auto& [name, facts] : source->analysis.labels) {
      if (facts.definitions.empty()) continue;
      if (!wanted.empty() && pcLowerCase(name).find(wanted) == std::string::npos) continue;
      const CompilePlace& place = facts.definitions.front();
      std::string uri = files.uriOf(place.file);
      // An open file's labels are those of its own text, which its own compile gives.
      if (uri.empty() || (place.file != 0 && findDocument(server, uri) != nullptr)) continue;
      FileRange range;
      if (!definitionWord(files, source->analysis, place, name, &range)) continue;
      if (!listed.emplace(uri, range.start).second) continue;
      Json location = Json::object();
      location["uri"] = uri;
      location["range"] = files.rangeOf(place.file, range, place);
      Json symbol = Json::object();
      symbol["name"] = textOfBytes(name);
      symbol["kind"] = kConstantSymbol;
      symbol["location"] = std::move(location);
      reply.result.push_back(std::move(symbol));
    }
  }
  return reply;
}

}  // namespace irtl::lsp
