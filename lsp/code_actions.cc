// Quick fixes: the fix of each finding of the document whose diagnostic meets the stretch the
// editor asks about, as an edit of the document.
#include <algorithm>
#include <string>

#include "lsp/features.h"
#include "lsp/pc_text.h"

namespace irtl::lsp {

namespace {

constexpr std::string_view kQuickFix = "quickfix";

// Whether the request's context.only, when it gives one, takes quick fixes: a kind is taken by
// itself and by the kinds it is a part of ("quickfix" by "quickfix", not "refactor").
bool takesQuickFixes(const Json& params) {
  const Json* context = member(params, "context");
  const Json* only = context != nullptr ? member(*context, "only") : nullptr;
  if (only == nullptr || !only->is_array()) return true;
  for (const Json& kind : *only) {
    if (!kind.is_string()) continue;
    const std::string& text = kind.get_ref<const std::string&>();
    if (text.empty() || text == kQuickFix) return true;
  }
  return false;
}

// The place of the first finding to look at: that of the token the stretch starts in, or the
// stretch's start. Tokens do not overlap, so no finding before it can meet the stretch.
uint64_t firstPlace(const Document& document, uint64_t start) {
  IndexedToken token;
  const std::vector<TokenIndex>& tokens = document.analysis.tokens;
  if (!tokens.empty() && tokens[0].tokenAt(start, token)) return token.start;
  return start;
}

Json textEdit(const Document& document, const FileEdit& edit) {
  Json json = Json::object();
  json["range"] = rangeJson(document.lines, edit.start, edit.end);
  json["newText"] = textOfBytes(edit.text);
  return json;
}

}  // namespace

Reply codeActions(Server& server, const Json& params) {
  Reply reply;
  FileRange asked;
  Document* document = requestDocumentRange(server, params, &asked, &reply);
  if (document == nullptr) return reply;
  reply.result = Json::array();
  if (!takesQuickFixes(params)) return reply;
  const Analysis& analysis = document->analysis;
  const uint64_t from = firstPlace(*document, asked.start);
  // The fixes stand in the order of their findings, which stand by file and place.
  auto before = [&](const FindingFix& fix, uint64_t offset) {
    const CompilePlace& place = analysis.findings[fix.finding].place;
    return place.file == 0 && place.offset < offset;
  };
  CompileFiles files(*server.platform, *document);
  for (auto fix = std::lower_bound(analysis.fixes.begin(), analysis.fixes.end(), from, before);
       fix != analysis.fixes.end(); ++fix) {
    const Finding& finding = analysis.findings[fix->finding];
    if (finding.place.file != 0 || finding.place.offset > asked.end) break;
    FileRange shown = findingRange(files, analysis, finding);
    // A stretch that touches the diagnostic meets it: the cursor just after a word is on it.
    if (shown.start > asked.end || shown.end < asked.start) continue;
    Json edits = Json::array();
    for (const FileEdit& edit : fix->edits) edits.push_back(textEdit(*document, edit));
    Json changes = Json::object();
    changes[document->uri] = std::move(edits);
    Json edit = Json::object();
    edit["changes"] = std::move(changes);
    Json action = Json::object();
    action["title"] = fix->title;
    action["kind"] = kQuickFix;
    action["diagnostics"] = Json::array({diagnosticOf(files, analysis, finding)});
    // One fix of several for a finding is one choice among them.
    bool alone = (fix == analysis.fixes.begin() || (fix - 1)->finding != fix->finding) &&
                 (fix + 1 == analysis.fixes.end() || (fix + 1)->finding != fix->finding);
    action["isPreferred"] = alone;
    action["edit"] = std::move(edit);
    reply.result.push_back(std::move(action));
  }
  return reply;
}

}  // namespace irtl::lsp
