// The server's state and its handling of one message at a time.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "lsp/documents.h"
#include "lsp/protocol.h"
#include "lsp/transport.h"
#include "platform/platform.h"

namespace irtl::lsp {

struct ServerOptions {
  bool reportAll = false;  // note labels that are defined and never referenced
};

enum class Phase : uint8_t {
  kWaiting,  // for initialize
  kRunning,
  kShutDown,  // shutdown has been answered: only exit is taken
};

struct Server {
  Platform* platform = nullptr;
  ServerOptions options;
  // Where the compiles take the names of includes and copies from, as irtc takes them from the
  // directory it runs in: the folder the server was started in (empty when it is not known),
  // unless the client's settings give another (irtl.baseDirectory).
  std::string startDirectory;
  std::string baseDirectory;
  Phase phase = Phase::kWaiting;
  std::map<std::string, std::unique_ptr<Document>, std::less<>> documents;
  std::set<std::string, std::less<>> seen;  // the URIs of every document ever opened
  bool exited = false;                      // the exit notification came
  bool writeFailed = false;                 // a message could not be written: nobody reads any more
  Reason writeFailure = kNoReason;          // why
};

// Takes one message body: answers it, or acts on it, or replies with the error it deserves.
void handleMessage(Server& server, std::string_view body);

// Answers a frame whose message cannot be had: its header gave no usable length, or it is too
// long to take.
void replyUnframed(Server& server, Frame frame);

// Writes a message to the client.
void send(Server& server, const Json& message);
// A notification from the server.
void notify(Server& server, std::string_view method, Json params);

Document* findDocument(Server& server, std::string_view uri);

// Compiles the document again and publishes its diagnostics.
void analyseDocument(Server& server, Document& document);

}  // namespace irtl::lsp
