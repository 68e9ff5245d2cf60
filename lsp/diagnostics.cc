// Publishing the checker's findings as the editor's diagnostics.
#include <map>

#include "lsp/compile_files.h"
#include "lsp/features.h"

namespace irtl::lsp {

namespace {

// The protocol's severities: 1 error, 2 warning, 3 information, 4 hint. Where irtc reads an
// include is a hint: it tells how the compile is taken, and nothing may be wrong.
int severityOf(const Finding& finding) {
  if (finding.kind == checker::FindingKind::kOtherFile) return 4;
  switch (finding.severity) {
    case checker::Severity::kError:
      return 1;
    case checker::Severity::kWarning:
      return 2;
    default:
      return 3;
  }
}

bool playsRole(const Analysis& analysis, const IndexedWord& word, const Finding& finding) {
  if (!word.isLabel() || labelOf(analysis, word) != finding.label) return false;
  bool definition = word.taken == WordTaken::kLabelDefinition;
  if (finding.role == LabelRole::kDefinition) return definition;
  if (finding.role == LabelRole::kReference) return !definition;
  return true;
}

}  // namespace

// A finding on a label stands on the label's word; any other on its whole token.
FileRange findingRange(CompileFiles& files, const Analysis& analysis, const Finding& finding) {
  IndexedToken token;
  const CompilePlace& place = finding.place;
  if (!files.tokenAtPlace(place.file, place.offset, token)) return {place.offset, place.offset + 1};
  if (!finding.label.empty()) {
    for (const IndexedWord& word : token.words) {
      if (playsRole(analysis, word, finding)) return {word.start, word.end};
    }
  }
  return {token.start, token.end};
}

namespace {

void publish(Server& server, const std::string& uri, const Document* versioned, Json diagnostics) {
  Json params = Json::object();
  params["uri"] = uri;
  if (versioned != nullptr) params["version"] = versioned->version;
  params["diagnostics"] = std::move(diagnostics);
  notify(server, "textDocument/publishDiagnostics", std::move(params));
}

}  // namespace

Json diagnosticOf(CompileFiles& files, const Analysis& analysis, const Finding& finding) {
  Json diagnostic = Json::object();
  diagnostic["range"] =
      files.rangeOf(finding.place.file, findingRange(files, analysis, finding), finding.place);
  diagnostic["severity"] = severityOf(finding);
  diagnostic["source"] = "irtlcheck";
  diagnostic["message"] = finding.message;
  return diagnostic;
}

void publishDiagnostics(Server& server, Document& document) {
  CompileFiles files(*server.platform, document);
  std::map<std::string, Json> byUri;
  byUri[document.uri] = Json::array();
  for (const Finding& finding : document.analysis.findings) {
    uint32_t file = finding.place.file;
    std::string uri = files.uriOf(file);
    // A file open in the editor has diagnostics of its own compile.
    if (uri.empty() || (file != 0 && findDocument(server, uri) != nullptr)) continue;
    auto [entry, added] = byUri.try_emplace(uri, Json::array());
    entry->second.push_back(diagnosticOf(files, document.analysis, finding));
  }
  publish(server, document.uri, &document, std::move(byUri[document.uri]));
  std::vector<std::string> published;
  for (auto& [uri, diagnostics] : byUri) {
    if (uri == document.uri) continue;
    publish(server, uri, nullptr, std::move(diagnostics));
    published.push_back(uri);
  }
  for (const std::string& uri : document.published) {
    if (!byUri.contains(uri) && findDocument(server, uri) == nullptr) {
      publish(server, uri, nullptr, Json::array());
    }
  }
  document.published = std::move(published);
}

void withdrawDiagnostics(Server& server, Document& document) {
  publish(server, document.uri, nullptr, Json::array());
  for (const std::string& uri : document.published) {
    if (findDocument(server, uri) == nullptr) publish(server, uri, nullptr, Json::array());
  }
  document.published.clear();
}

}  // namespace irtl::lsp
