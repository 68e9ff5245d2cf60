// Going from a label to its definition and its references, from an include or copy to its file,
// and the labels a document defines.
#include <string>

#include "lsp/compile_files.h"
#include "lsp/features.h"
#include "lsp/file_uri.h"
#include "lsp/pc_text.h"

namespace irtl::lsp {

namespace {

constexpr int kConstantSymbol = 14;

// The label word the request points at, or nullptr.
const IndexedWord* labelWord(const RequestPlace& place) {
  return place.word != nullptr && place.word->isLabel() ? place.word : nullptr;
}

const LabelFacts* factsOf(const Document& document, const std::string& name) {
  auto found = document.analysis.labels.find(name);
  return found == document.analysis.labels.end() ? nullptr : &found->second;
}

// The locations of the words naming the label numbered `label` in the token at a place: its
// definitions or its references.
void addWordLocations(CompileFiles& files, const CompilePlace& place, uint32_t label,
                      bool definitions, Json& locations) {
  if (files.uriOf(place.file).empty()) return;
  IndexedToken token;
  if (!files.tokenAtPlace(place.file, place.offset, token)) {
    locations.push_back(files.locationOf(place.file, {place.offset, place.offset + 1}, place));
    return;
  }
  WordTaken wanted = definitions ? WordTaken::kLabelDefinition : WordTaken::kLabelReference;
  for (const IndexedWord& word : token.words) {
    if (word.taken == wanted && word.label == label) {
      locations.push_back(files.locationOf(place.file, {word.start, word.end}, place));
    }
  }
}

// Whether a word of the token before `word` defines the same label.
bool definedBefore(const IndexedToken& token, const IndexedWord& word) {
  for (const IndexedWord* before = token.words.data(); before != &word; ++before) {
    if (before->taken == WordTaken::kLabelDefinition && before->label == word.label) return true;
  }
  return false;
}

// The symbols of the labels that the document's tokens define.
void addSymbols(const Document& document, const TokenIndex& tokens, JsonText& symbols) {
  const LineMap& lines = document.lines;
  IndexedToken token;
  for (TokenIndex::Reader reader(tokens); reader.next(token);) {
    for (const IndexedWord& word : token.words) {
      if (word.taken != WordTaken::kLabelDefinition) continue;
      // Each label once, at the definition that gives its value: the first of the compile,
      // when it stands in the document.
      const std::string& name = labelOf(document.analysis, word);
      const LabelFacts* facts = factsOf(document, name);
      if (facts == nullptr || facts->definitions.empty() || facts->definitions.front().file != 0 ||
          facts->definitions.front().offset != token.start || definedBefore(token, word)) {
        continue;
      }
      Json symbol = Json::object();
      symbol["name"] = textOfBytes(name);
      symbol["detail"] = facts->fits ? fiveDigits(facts->value) : "beyond 99999: ?????";
      symbol["kind"] = kConstantSymbol;
      symbol["range"] = rangeJson(lines, token.start, token.end);
      symbol["selectionRange"] = rangeJson(lines, word.start, word.end);
      symbols.value(symbol);
    }
  }
}

Json fileLocation(const std::string& path) {
  Json location = Json::object();
  location["uri"] = uriOfPath(path);
  location["range"] = rangeJson({0, 0}, {0, 0});
  return location;
}

}  // namespace

Reply definition(Server& server, const Json& params) {
  RequestPlace place;
  Reply reply;
  if (!findPlace(server, params, place, &reply) || !place.inToken) return reply;
  const Document* document = place.document;
  if (const IndexedWord* word = labelWord(place)) {
    const LabelFacts* facts = factsOf(*document, labelOf(document->analysis, *word));
    if (facts == nullptr || facts->definitions.empty()) return reply;
    CompileFiles files(*server.platform, *document);
    Json locations = Json::array();
    addWordLocations(files, facts->definitions.front(), word->label, true, locations);
    if (!locations.empty()) reply.result = std::move(locations);
    return reply;
  }
  const IndexedWord* file = directiveFile(place.token);
  if (file == nullptr) return reply;
  std::string path = pathOfCompileFile(*document, wordText(document->bytes, *file));
  if (path.empty()) return reply;
  if (!fileSize(*server.platform, path)) return reply;
  reply.result = Json::array({fileLocation(path)});
  return reply;
}

Reply references(Server& server, const Json& params) {
  RequestPlace place;
  Reply reply;
  if (!findPlace(server, params, place, &reply)) return reply;
  const Document* document = place.document;
  bool withDefinitions = false;
  if (const Json* context = member(params, "context")) {
    const Json* include = member(*context, "includeDeclaration");
    withDefinitions = include != nullptr && include->is_boolean() && include->get<bool>();
  }
  const IndexedWord* word = labelWord(place);
  if (word == nullptr) return reply;
  reply.result = Json::array();
  const LabelFacts* facts = factsOf(*document, labelOf(document->analysis, *word));
  if (facts == nullptr) return reply;
  CompileFiles files(*server.platform, *document);
  if (withDefinitions) {
    for (const CompilePlace& at : facts->definitions) {
      addWordLocations(files, at, word->label, true, reply.result);
    }
  }
  for (const CompilePlace& at : facts->references) {
    addWordLocations(files, at, word->label, false, reply.result);
  }
  return reply;
}

Reply documentSymbols(Server& server, const Json& params) {
  std::string uri;
  if (!documentUri(params, &uri)) return failure(kInvalidParams, "no textDocument.uri");
  Document* document = findDocument(server, uri);
  if (document == nullptr) return failure(kInvalidParams, "the document is not open: " + uri);
  Reply reply;
  // A source may define a million labels: the list is made as it is written.
  reply.madeResult = [document](JsonText& symbols) {
    symbols.beginArray();
    const std::vector<TokenIndex>& tokens = document->analysis.tokens;
    if (!tokens.empty()) addSymbols(*document, tokens[0], symbols);
    symbols.endArray();
  };
  return reply;
}

}  // namespace irtl::lsp
