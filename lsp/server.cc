#include "lsp/server.h"

#include <utility>

#include "compiler/compile.h"
#include "lsp/features.h"
#include "lsp/file_uri.h"
#include "lsp/transport.h"
#include "platform/name_syntax.h"
#include "toolkit/memory_guard.h"
#include "toolkit/program_files.h"
#include "toolkit/program_messages.h"

namespace irtl::lsp {

namespace {

// window/logMessage types.
constexpr int kLogWarning = 2;
// TextDocumentSyncKind.Incremental: changes come as ranges of the text.
constexpr int kIncrementalSync = 2;

void noteWritten(Server& server, DoneResult written) {
  if (!written) {
    server.writeFailed = true;
    server.writeFailure = written.reason;
  }
}

Json capabilities() {
  Json sync = Json::object();
  sync["openClose"] = true;
  sync["change"] = kIncrementalSync;
  sync["save"] = Json::object();
  Json completion = Json::object();
  completion["triggerCharacters"] = Json::array({"["});
  Json commands = Json::object();
  commands["commands"] = Json::array({kPreviewCommand});
  Json result = Json::object();
  result["positionEncoding"] = "utf-16";
  result["textDocumentSync"] = std::move(sync);
  result["hoverProvider"] = true;
  result["completionProvider"] = std::move(completion);
  result["definitionProvider"] = true;
  result["referencesProvider"] = true;
  result["documentSymbolProvider"] = true;
  result["executeCommandProvider"] = std::move(commands);
  addFeatureCapabilities(result);
  return result;
}

void log(Server& server, std::string text) {
  Json params = Json::object();
  params["type"] = kLogWarning;
  params["message"] = std::move(text);
  notify(server, "window/logMessage", std::move(params));
}

// The base directory that the client's settings give: {"irtl": {"baseDirectory": PATH}}, in
// the initialize request's initializationOptions and in workspace/didChangeConfiguration's
// settings alike. A relative path is taken from the folder the server was started in; an empty
// one, or null, is that folder. Settings that say nothing of it change nothing.
void takeSettings(Server& server, const Json& settings) {
  const Json* irtl = member(settings, "irtl");
  const Json* given = irtl != nullptr ? member(*irtl, "baseDirectory") : nullptr;
  if (given == nullptr) return;
  if (!given->is_string() && !given->is_null()) {
    log(server, "irtl.baseDirectory is the path of a directory, not " + given->dump());
    return;
  }
  std::string base = server.startDirectory;
  if (given->is_string() && !given->get_ref<const std::string&>().empty()) {
    base = nameInDirectory(server.startDirectory, given->get_ref<const std::string&>());
    if (nameRootLength(base) != 0) base = normalPath(base);
  }
  // A base that is no directory is taken all the same, as irtc would be run there; the log
  // says why nothing can be opened.
  Reason refused = base.empty() ? kNoReason : toolkit::whyNoDirectory(*server.platform, base);
  if (refused != kNoReason) {
    log(server, "irtl.baseDirectory " + base + ": " + server.platform->reasonText(refused));
  }
  server.baseDirectory = std::move(base);
}

Reply initialize(Server& server, const Json& params) {
  server.phase = Phase::kRunning;
  if (const Json* options = member(params, "initializationOptions")) takeSettings(server, *options);
  Json info = Json::object();
  info["name"] = "irtl-lsp";
  info["version"] = toolkit::toolsVersion();
  Reply reply;
  reply.result = Json::object();
  reply.result["capabilities"] = capabilities();
  reply.result["serverInfo"] = std::move(info);
  return reply;
}

void reply(Server& server, const Json& id, Reply answer) {
  Json message = Json::object();
  message["jsonrpc"] = "2.0";
  message["id"] = id;
  if (answer.error != 0) {
    Json error = Json::object();
    error["code"] = answer.error;
    error["message"] = answer.message;
    message["error"] = std::move(error);
  } else if (answer.madeResult) {
    // The message around the result, which is made as it is written.
    return sendMade(server, textBeforeMember(message, "result"), answer.madeResult, "}");
  } else {
    message["result"] = std::move(answer.result);
  }
  send(server, message);
}

// textDocument/didOpen
void openDocument(Server& server, Json& params) {
  const Json* item = member(params, "textDocument");
  std::string uri;
  const Json* text = item != nullptr ? member(*item, "text") : nullptr;
  const Json* version = item != nullptr ? member(*item, "version") : nullptr;
  if (item == nullptr || !stringMember(*item, "uri", &uri) || text == nullptr ||
      !text->is_string() || version == nullptr || !version->is_number_integer()) {
    log(server, "textDocument/didOpen without textDocument.uri, .text or .version");
    return;
  }
  server.seen.insert(uri);
  auto& slot = server.documents[uri];
  if (slot != nullptr) withdrawDiagnostics(server, *slot);
  slot = std::make_unique<Document>();
  {
    // The text is taken out of the message: a source may be megabytes, and is held once.
    std::string taken = std::move(params["textDocument"]["text"].get_ref<std::string&>());
    startDocument(*slot, uri, version->get<int64_t>(), taken, server.baseDirectory);
  }
  analyseDocument(server, *slot);
}

// One entry of contentChanges: a range and its new text, or the whole text.
bool applyChange(Document& document, const Json& change) {
  const Json* given = member(change, "text");
  if (given == nullptr || !given->is_string()) return false;
  const std::string& text = given->get_ref<const std::string&>();
  const Json* range = member(change, "range");
  if (range == nullptr) {
    replaceAll(document, text);
    return true;
  }
  const Json* start = member(*range, "start");
  const Json* end = member(*range, "end");
  TextPosition from;
  TextPosition to;
  if (start == nullptr || end == nullptr || !readPosition(*start, &from) ||
      !readPosition(*end, &to)) {
    return false;
  }
  replaceText(document, document.lines.offsetOf(from), document.lines.offsetOf(to), text);
  return true;
}

// textDocument/didChange
void changeDocument(Server& server, const Json& params) {
  std::string uri;
  const Json* changes = member(params, "contentChanges");
  if (!documentUri(params, &uri) || changes == nullptr || !changes->is_array()) {
    log(server, "textDocument/didChange without textDocument.uri or contentChanges");
    return;
  }
  Document* document = findDocument(server, uri);
  if (document == nullptr) {
    log(server, "textDocument/didChange for a document that is not open: " + uri);
    return;
  }
  const Json* version = member(*member(params, "textDocument"), "version");
  if (version != nullptr && version->is_number_integer()) {
    document->version = version->get<int64_t>();
  }
  for (const Json& change : *changes) {
    if (!applyChange(*document, change)) {
      log(server, "textDocument/didChange: a change without text or with a bad range, in " + uri);
    }
  }
  analyseDocument(server, *document);
}

// textDocument/didClose
void closeDocument(Server& server, const Json& params) {
  std::string uri;
  if (!documentUri(params, &uri)) return log(server, "textDocument/didClose without a uri");
  auto found = server.documents.find(uri);
  if (found == server.documents.end()) return;
  std::unique_ptr<Document> closed = std::move(found->second);
  server.documents.erase(found);
  withdrawDiagnostics(server, *closed);
}

// textDocument/didSave: a saved file may be included by any document.
void documentSaved(Server& server) {
  for (auto& [uri, document] : server.documents) analyseDocument(server, *document);
}

// workspace/didChangeConfiguration: another base compiles every open document again.
void configurationChanged(Server& server, const Json& params) {
  const Json* settings = member(params, "settings");
  if (settings == nullptr) return;
  std::string before = server.baseDirectory;
  takeSettings(server, *settings);
  if (server.baseDirectory == before) return;
  for (auto& [uri, document] : server.documents) {
    placeDocument(*document, server.baseDirectory);
    analyseDocument(server, *document);
  }
}

using RequestHandler = Reply (*)(Server&, const Json&);

struct Route {
  std::string_view method;
  RequestHandler handler;
};

constexpr Route kRequests[] = {
    {"textDocument/hover", hover},
    {"textDocument/completion", completion},
    {"textDocument/definition", definition},
    {"textDocument/references", references},
    {"textDocument/documentSymbol", documentSymbols},
    {"workspace/executeCommand", executeCommand},
    {"textDocument/codeAction", codeActions},
    {"textDocument/prepareRename", prepareRename},
    {"textDocument/rename", rename},
    {"textDocument/documentColor", documentColours},
    {"textDocument/colorPresentation", colourPresentations},
    {"textDocument/semanticTokens/full", semanticTokens},
    {"textDocument/semanticTokens/range", semanticTokensInRange},
    {"textDocument/inlayHint", inlayHints},
    {"workspace/symbol", workspaceSymbols},
};

void request(Server& server, const Json& id, std::string_view method, const Json& params) {
  if (method == "initialize") {
    if (server.phase != Phase::kWaiting) {
      return reply(server, id, failure(kInvalidRequest, "initialize was already received"));
    }
    return reply(server, id, initialize(server, params));
  }
  if (server.phase == Phase::kWaiting) {
    return reply(server, id, failure(kServerNotInitialized, "the server is not initialized"));
  }
  if (server.phase == Phase::kShutDown) {
    return reply(server, id, failure(kInvalidRequest, "the server is shut down"));
  }
  if (method == "shutdown") {
    server.phase = Phase::kShutDown;
    return reply(server, id, Reply{});
  }
  for (const Route& route : kRequests) {
    if (method == route.method) return reply(server, id, route.handler(server, params));
  }
  reply(server, id, failure(kMethodNotFound, "unknown method " + std::string(method)));
}

void notification(Server& server, std::string_view method, Json& params) {
  if (method == "exit") {
    server.exited = true;
    return;
  }
  // Before initialize and after shutdown, notifications are dropped.
  if (server.phase != Phase::kRunning) return;
  if (method == "textDocument/didOpen") {
    openDocument(server, params);
  } else if (method == "textDocument/didChange") {
    changeDocument(server, params);
  } else if (method == "textDocument/didClose") {
    closeDocument(server, params);
  } else if (method == "textDocument/didSave") {
    documentSaved(server);
  } else if (method == "workspace/didChangeConfiguration") {
    configurationChanged(server, params);
  }
  // Any other notification ($/cancelRequest, initialized, ...) needs nothing.
}

bool isId(const Json& id) {
  return id.is_string() || id.is_number_integer();
}

// Whether the method's parameters are void (shutdown, exit): clients send them left out, as
// null or as {}, and all three are the same.
bool takesNoParams(const Json& method) {
  return method.is_string() && (method == "shutdown" || method == "exit");
}

// `owned`, when given, holds the body, which is let go of once it is read.
void dispatch(Server& server, std::string_view body, std::string* owned, Json* id) {
  Json message = Json::parse(body.begin(), body.end(), nullptr, false);
  if (owned != nullptr) std::string().swap(*owned);
  if (message.is_discarded()) {
    return reply(server, nullptr, failure(kParseError, "the message is not JSON"));
  }
  if (!message.is_object()) {
    return reply(server, nullptr, failure(kInvalidRequest, "a message is one JSON object"));
  }
  const Json* idMember = member(message, "id");
  if (idMember != nullptr && isId(*idMember)) *id = *idMember;
  const Json* method = member(message, "method");
  const Json* version = member(message, "jsonrpc");
  const Json* params = member(message, "params");
  if (params != nullptr && params->is_null() && method != nullptr && takesNoParams(*method)) {
    params = nullptr;
  }
  if (method == nullptr && idMember != nullptr &&
      (member(message, "result") != nullptr || member(message, "error") != nullptr)) {
    return;  // the answer to a request of the server's: it sends none
  }
  std::string_view problem;
  if (version == nullptr || !version->is_string() ||
      version->get_ref<const std::string&>() != "2.0") {
    problem = "a message needs \"jsonrpc\": \"2.0\"";
  } else if (idMember != nullptr && !isId(*idMember)) {
    problem = "an id is a number or a string";
  } else if (method == nullptr || !method->is_string()) {
    problem = "a request needs a method";
  } else if (params != nullptr && !params->is_object() && !params->is_array()) {
    problem = "params are an object or an array";
  }
  if (!problem.empty()) {
    // A notification gets no reply, whatever is wrong with it; but one that cannot be told from
    // a request (no method) is answered.
    if (idMember == nullptr && method != nullptr && method->is_string()) return;
    return reply(server, *id, failure(kInvalidRequest, std::string(problem)));
  }
  static const Json kNoParams = Json::object();
  const Json& given = params != nullptr ? *params : kNoParams;
  const std::string& name = method->get_ref<const std::string&>();
  if (idMember != nullptr) return request(server, *id, name, given);
  // A notification may take what it needs out of its parameters.
  Json none = Json::object();
  notification(server, name, params != nullptr ? message["params"] : none);
}

}  // namespace

void replyUnframed(Server& server, Frame frame) {
  if (frame == Frame::kTooLong) {
    reply(server, nullptr, failure(kInvalidRequest, "a message longer than 64 MiB, skipped"));
  } else {
    reply(server, nullptr,
          failure(kParseError, "a message header without a usable Content-Length"));
  }
}

void send(Server& server, const Json& message) {
  if (server.writeFailed) return;
  noteWritten(server, writeMessage(*server.platform, kStdoutHandle, dumped(message)));
}

void sendMade(Server& server, std::string_view head, const MadeText& made, std::string_view tail) {
  if (server.writeFailed) return;
  noteWritten(server, writeMessage(*server.platform, kStdoutHandle, [&](PieceSink& sink) {
                sink.take(head);
                JsonText text(&sink);
                made(text);
                text.finish();
                sink.take(tail);
              }));
}

void notify(Server& server, std::string_view method, Json params) {
  Json message = Json::object();
  message["jsonrpc"] = "2.0";
  message["method"] = method;
  message["params"] = std::move(params);
  send(server, message);
}

Document* findDocument(Server& server, std::string_view uri) {
  auto found = server.documents.find(uri);
  return found == server.documents.end() ? nullptr : found->second.get();
}

bool findPlace(Server& server, const Json& params, RequestPlace& place, Reply* error) {
  std::string uri;
  TextPosition position;
  const Json* at = member(params, "position");
  if (!documentUri(params, &uri) || at == nullptr || !readPosition(*at, &position)) {
    *error = failure(kInvalidParams, "textDocument.uri and position are needed");
    return false;
  }
  place.document = findDocument(server, uri);
  if (place.document == nullptr) {
    *error = failure(kInvalidParams, "the document is not open: " + uri);
    return false;
  }
  place.offset = place.document->lines.offsetOf(position);
  const std::vector<TokenIndex>& tokens = place.document->analysis.tokens;
  place.inToken = !tokens.empty() && tokens[0].tokenAt(place.offset, place.token);
  if (place.inToken) place.word = place.token.wordAt(place.offset);
  return true;
}

void analyseDocument(Server& server, Document& document) {
  SourceText source{document.bytes, document.name, document.directory, document.path};
  // The last compile tells of the text before the change: it goes before the next is made, so
  // that a large source is not held twice.
  document.analysis = Analysis();
  document.analysis = analyse(*server.platform, source, server.options.reportAll);
  publishDiagnostics(server, document);
}

namespace {

void handle(Server& server, std::string_view body, std::string* owned) {
  Json id = nullptr;
  toolkit::guardMemory(
      [&] {
        dispatch(server, body, owned, &id);
        return 0;
      },
      [&] {
        if (id.is_null()) {
          log(server, "not enough memory for a message");
        } else {
          reply(server, id, failure(kInternalError, "not enough memory for this message"));
        }
        return 0;
      });
}

}  // namespace

void handleMessage(Server& server, std::string_view body) {
  handle(server, body, nullptr);
}

void takeMessage(Server& server, std::string& body) {
  handle(server, body, &body);
}

}  // namespace irtl::lsp
