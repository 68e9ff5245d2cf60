// The language server over random message streams. The input is either fed as it stands
// ("RAW" first), or split at "\n@@@\n": the first piece is the text of a document that is
// opened, each further piece a message body that gets a right header; requests at places drawn
// from the input follow. The server must end when its input does, every handle must be closed,
// every message it writes must be one well-framed JSON object, and none may be an internal
// error.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/irtl-lsp.h"
#include "platform/memory_platform.h"

namespace {

using Json = nlohmann::json;

constexpr std::string_view kUri = "file:///w/main.irt";

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string message(const Json& value) {
  return framed(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json atPlace(int id, const char* method, unsigned line, unsigned character) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params",
           {{"textDocument", {{"uri", kUri}}},
            {"position", {{"line", line}, {"character", character}}},
            {"context", {{"includeDeclaration", true}}}}}};
}

std::vector<std::string_view> pieces(std::string_view data) {
  std::vector<std::string_view> parts;
  while (true) {
    size_t cut = data.find("\n@@@\n");
    parts.push_back(data.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    data.remove_prefix(cut + 5);
  }
}

std::string session(std::string_view data, std::string& document) {
  std::vector<std::string_view> parts = pieces(data);
  document = std::string(parts[0]);
  std::string input = message(
      {{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", Json::object()}});
  input +=
      message({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", kUri}, {"languageId", "irtl"}, {"version", 1}, {"text", document}}}}}});
  for (size_t i = 1; i < parts.size(); ++i) input += framed(parts[i]);
  // Places drawn from the input's last bytes, inside the text and beyond it.
  unsigned seed = 0;
  for (char c : data.substr(data.size() > 8 ? data.size() - 8 : 0)) {
    seed = seed * 131 + static_cast<unsigned char>(c);
  }
  const char* methods[] = {"textDocument/hover", "textDocument/completion",
                           "textDocument/definition", "textDocument/references"};
  int id = 100;
  for (const char* method : methods) {
    for (int k = 0; k < 2; ++k) {
      seed = seed * 1103515245u + 12345u;
      input += message(atPlace(id++, method, (seed >> 8) % 6, (seed >> 16) % 40));
    }
  }
  input += message({{"jsonrpc", "2.0"},
                    {"id", id++},
                    {"method", "textDocument/documentSymbol"},
                    {"params", {{"textDocument", {{"uri", kUri}}}}}});
  input += message({{"jsonrpc", "2.0"},
                    {"id", id++},
                    {"method", "workspace/executeCommand"},
                    {"params", {{"command", "irtl.preview"}, {"arguments", {kUri}}}}});
  return input;
}

// Every message written: a header with its length, and one JSON object that is no internal
// error.
void checkOutput(std::string_view out) {
  while (!out.empty()) {
    constexpr std::string_view kLength = "Content-Length: ";
    if (!out.starts_with(kLength)) std::abort();
    size_t end = out.find("\r\n\r\n");
    if (end == std::string_view::npos) std::abort();
    size_t length = std::stoul(std::string(out.substr(kLength.size(), end - kLength.size())));
    out.remove_prefix(end + 4);
    if (length > out.size()) std::abort();
    Json value = Json::parse(out.substr(0, length), nullptr, false);
    out.remove_prefix(length);
    if (!value.is_object()) std::abort();
    auto error = value.find("error");
    if (error != value.end() && (*error)["code"] == -32603) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  irtl::MemoryPlatform platform;
  platform.limitReadSize(1 + size % 61);
  platform.addDirectory("/w");
  platform.addFile("/w/inc.irt", "[/lab]x[lab][include main.irt]");
  std::string document;
  if (input.starts_with("RAW")) {
    platform.setStdin(std::string(input.substr(3)));
  } else {
    platform.setStdin(session(input, document));
    platform.addFile("/w/main.irt", document);
  }
  const char* argv[] = {"irtl-lsp", nullptr};
  irtl::runLanguageServer(platform, 1, argv);
  if (platform.openHandleCount() != 0) std::abort();
  checkOutput(platform.stdoutBytes());
  return 0;
}
