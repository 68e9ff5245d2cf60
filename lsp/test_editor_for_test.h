// The server over the in-memory platform, spoken to as an editor speaks to it, for the tests of
// its answers: documents opened and closed by notification, requests answered by the feature's
// own procedure.
#pragma once

#include <string>

#include "lsp/features.h"
#include "lsp/server.h"
#include "platform/memory_platform.h"

namespace irtl::lsp::test {

class TestEditor {
 public:
  // A server started in `start` (empty: a folder that is not known), which it takes as its base
  // until the client's settings give another.
  explicit TestEditor(const std::string& start = {}) {
    platform.setCurrentDirectory(start);
    server.platform = &platform;
    server.startDirectory = platform.currentDirectory();
    server.baseDirectory = server.startDirectory;
    handleMessage(server, R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  }

  void open(const std::string& uri, const std::string& text, int version = 1) {
    Json message = {
        {"jsonrpc", "2.0"},
        {"method", "textDocument/didOpen"},
        {"params",
         {{"textDocument",
           {{"uri", uri}, {"languageId", "irtl"}, {"version", version}, {"text", text}}}}}};
    handleMessage(server, message.dump());
  }
  void close(const std::string& uri) {
    Json message = {{"jsonrpc", "2.0"},
                    {"method", "textDocument/didClose"},
                    {"params", {{"textDocument", {{"uri", uri}}}}}};
    handleMessage(server, message.dump());
  }

  // Gives the server `base` as its base directory, as the client's settings do.
  void setBase(const std::string& base) {
    Json message = {{"jsonrpc", "2.0"},
                    {"method", "workspace/didChangeConfiguration"},
                    {"params", {{"settings", {{"irtl", {{"baseDirectory", base}}}}}}}};
    handleMessage(server, message.dump());
  }

  MemoryPlatform platform;
  Server server;
};

inline Json position(unsigned line, unsigned character) {
  return {{"line", line}, {"character", character}};
}
inline Json range(unsigned line, unsigned from, unsigned to) {
  return {{"start", position(line, from)}, {"end", position(line, to)}};
}
inline Json range(unsigned fromLine, unsigned from, unsigned toLine, unsigned to) {
  return {{"start", position(fromLine, from)}, {"end", position(toLine, to)}};
}
// Parameters naming a document and a place in it.
inline Json at(const std::string& uri, unsigned line, unsigned character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", position(line, character)}};
}

}  // namespace irtl::lsp::test
