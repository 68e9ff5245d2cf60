// What the server answers, one procedure a request: each reads its parameters, distrusting all
// of them, and gives a result or the error for them.
#pragma once

#include "lsp/compile_files.h"
#include "lsp/protocol.h"
#include "lsp/server.h"
#include "lsp/token_index.h"

namespace irtl::lsp {

// The name of the command that gives the display file's size and its text preview.
inline constexpr std::string_view kPreviewCommand = "irtl.preview";

Reply hover(Server& server, const Json& params);
Reply completion(Server& server, const Json& params);
Reply definition(Server& server, const Json& params);
Reply references(Server& server, const Json& params);
Reply documentSymbols(Server& server, const Json& params);
Reply executeCommand(Server& server, const Json& params);
Reply codeActions(Server& server, const Json& params);
Reply prepareRename(Server& server, const Json& params);
Reply rename(Server& server, const Json& params);
Reply documentColours(Server& server, const Json& params);
Reply colourPresentations(Server& server, const Json& params);
Reply semanticTokens(Server& server, const Json& params);
Reply semanticTokensInRange(Server& server, const Json& params);
Reply inlayHints(Server& server, const Json& params);
Reply workspaceSymbols(Server& server, const Json& params);

// Adds the capabilities of the quick fixes, renames, colours, semantic tokens, inlay hints and
// workspace symbols to those of the initialize reply.
void addFeatureCapabilities(Json& capabilities);
// The legend of the semantic tokens: their types and modifiers, by the numbers they are given.
Json semanticTokensLegend();

// Publishes the findings of the document's last compile: for the document itself and for the
// files it includes that are not open themselves; clears what an earlier publication gave and
// this one does not.
void publishDiagnostics(Server& server, Document& document);
// Clears everything the document's publications gave.
void withdrawDiagnostics(Server& server, Document& document);
// Where a finding stands in its file, and the diagnostic the editor is given for it.
FileRange findingRange(CompileFiles& files, const Analysis& analysis, const Finding& finding);
Json diagnosticOf(CompileFiles& files, const Analysis& analysis, const Finding& finding);

}  // namespace irtl::lsp

namespace irtl::lsp {

// Where a request points: the open document, the offset in it, and the token there, if any, as
// the document's compile took it.
struct RequestPlace {
  Document* document = nullptr;
  uint64_t offset = 0;
  bool inToken = false;
  IndexedToken token;
  const IndexedWord* word = nullptr;  // the token's word at the offset, if any
};

// The place that a request's textDocument and position name; false with the error reply when
// they name no open document.
bool findPlace(Server& server, const Json& params, RequestPlace& place, Reply* error);
// The open document that a request's textDocument names, or nullptr with the error reply.
Document* requestDocument(Server& server, const Json& params, Reply* error);
// The stretch of `document` that the member `key` ({start, end}) of `params` names, or false.
bool requestRange(const Json& params, std::string_view key, const Document& document,
                  FileRange* range);

// A word of `bytes` (the file it stands in) as the compiler takes it: LFs dropped, A to Z
// lower-cased.
std::string wordText(std::string_view bytes, const IndexedWord& word);
// The most bytes a token holds before its "]": one more makes it over-long.
inline constexpr uint64_t kLongestTokenText = 255;
// The bytes the compiler stores of the stretch from `start` to `end` of `bytes`: all of them but
// the LFs.
uint64_t storedLength(std::string_view bytes, uint64_t start, uint64_t end);
// Those it stores of a token (whose file is `bytes`) before its "]", or up to its end.
uint64_t storedTokenLength(std::string_view bytes, const IndexedToken& token);
// The name of the label that a label word names.
const std::string& labelOf(const Analysis& analysis, const IndexedWord& word);
// The word of an include or copy token that names the file it opens: its last file name, or the
// keyword itself when there is none ([include] opens "include"). nullptr for any other token.
const IndexedWord* directiveFile(const IndexedToken& token);

}  // namespace irtl::lsp
