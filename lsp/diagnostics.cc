// Publishing the checker's findings as the editor's diagnostics.
#include <algorithm>
#include <map>
#include <vector>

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

// `diagnostics` makes their array.
void publish(Server& server, const std::string& uri, const Document* versioned,
             const MadeText& diagnostics) {
  Json head = Json::object();
  head["jsonrpc"] = "2.0";
  head["method"] = "textDocument/publishDiagnostics";
  Json params = Json::object();
  params["uri"] = uri;
  if (versioned != nullptr) params["version"] = versioned->version;
  // The message's text up to the array, which is made as it is written: the same bytes as the
  // message built whole.
  std::string text = textBeforeMember(head, "params") + textBeforeMember(params, "diagnostics");
  sendMade(server, text, diagnostics, "}}");
}

void publishNone(Server& server, const std::string& uri) {
  publish(server, uri, nullptr, [](JsonText& text) {
    text.beginArray();
    text.endArray();
  });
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
  // The files that get diagnostics, each with its first and last finding: a source's findings
  // are counted in thousands, and their text is made as it is written.
  struct Span {
    size_t first;
    size_t last;
  };
  const std::vector<Finding>& findings = document.analysis.findings;
  std::map<std::string, Span> byUri;
  byUri[document.uri] = Span{findings.size(), 0};
  std::vector<std::string> uris(document.analysis.files.size());
  for (size_t i = 0; i < findings.size(); ++i) {
    uint32_t file = findings[i].place.file;
    std::string uri = files.uriOf(file);
    // A file open in the editor has diagnostics of its own compile.
    if (uri.empty() || (file != 0 && findDocument(server, uri) != nullptr)) continue;
    auto [entry, added] = byUri.try_emplace(uri, Span{i, i});
    entry->second.first = std::min(entry->second.first, i);
    entry->second.last = i;
    if (file < uris.size()) uris[file] = std::move(uri);
  }
  auto diagnosticsOf = [&](const std::string& uri) {
    return [&, span = byUri[uri]](JsonText& text) {
      text.beginArray();
      for (size_t i = span.first; i <= span.last && i < findings.size(); ++i) {
        const Finding& finding = findings[i];
        uint32_t file = finding.place.file;
        if (file >= uris.size() || uris[file] != uri) continue;
        text.value(diagnosticOf(files, document.analysis, finding));
      }
      text.endArray();
    };
  };
  publish(server, document.uri, &document, diagnosticsOf(document.uri));
  std::vector<std::string> published;
  for (const auto& [uri, span] : byUri) {
    if (uri == document.uri) continue;
    publish(server, uri, nullptr, diagnosticsOf(uri));
    published.push_back(uri);
  }
  for (const std::string& uri : document.published) {
    if (!byUri.contains(uri) && findDocument(server, uri) == nullptr) publishNone(server, uri);
  }
  document.published = std::move(published);
}

void withdrawDiagnostics(Server& server, Document& document) {
  publishNone(server, document.uri);
  for (const std::string& uri : document.published) {
    if (findDocument(server, uri) == nullptr) publishNone(server, uri);
  }
  document.published.clear();
}

}  // namespace irtl::lsp
