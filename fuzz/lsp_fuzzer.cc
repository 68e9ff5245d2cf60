// The language server over random message streams. The input is either fed as it stands
// ("RAW" first), or split at "\n@@@\n": the first piece is the text of a document that is
// opened, each further piece a message body that gets a right header; requests at places drawn
// from the input follow. The server must end when its input does, every handle must be closed,
// every message it writes must be one well-framed JSON object, and none may be an internal
// error. The server starts in the document's folder; at the end the root becomes its base, so
// that the includes are found only beside the source, and the quick fixes are asked for again.
// The document is also opened in a server of its own, and what it says of every token must be
// what the compiler tells of that token: hover over its "[" and over each of its words, the
// labels it defines among the document's symbols, the semantic token of each word and the
// swatch of each colour word. A rename of a label that stands in no token copied as text must
// leave the display file as it was, byte for byte.
#include <array>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "compiler/irtc.h"
#include "lsp/analysis.h"
#include "lsp/features.h"
#include "lsp/irtl-lsp.h"
#include "lsp/keyword_notes.h"
#include "lsp/pc_text.h"
#include "lsp/server.h"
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
  // The editing helpers, at places and with names drawn from the input.
  const char* placed[] = {"textDocument/prepareRename", "textDocument/rename"};
  for (const char* method : placed) {
    seed = seed * 1103515245u + 12345u;
    Json request = atPlace(id++, method, (seed >> 8) % 6, (seed >> 16) % 40);
    request["params"]["newName"] = document.substr(0, (seed >> 4) % 12);
    input += message(request);
  }
  for (const char* method : {"textDocument/codeAction", "textDocument/semanticTokens/range",
                             "textDocument/inlayHint", "textDocument/colorPresentation"}) {
    seed = seed * 1103515245u + 12345u;
    Json range = {{"start", {{"line", (seed >> 8) % 6}, {"character", (seed >> 12) % 40}}},
                  {"end", {{"line", (seed >> 16) % 6}, {"character", (seed >> 20) % 40}}}};
    Json params = {
        {"textDocument", {{"uri", kUri}}},
        {"range", range},
        {"context", {{"diagnostics", Json::array()}}},
        {"color",
         {{"red", (seed % 7) / 6.0}, {"green", (seed % 5) / 4.0}, {"blue", 0.5}, {"alpha", 1}}}};
    input += message({{"jsonrpc", "2.0"}, {"id", id++}, {"method", method}, {"params", params}});
  }
  for (const char* method : {"textDocument/documentColor", "textDocument/semanticTokens/full"}) {
    input += message({{"jsonrpc", "2.0"},
                      {"id", id++},
                      {"method", method},
                      {"params", {{"textDocument", {{"uri", kUri}}}}}});
  }
  input += message({{"jsonrpc", "2.0"},
                    {"id", id++},
                    {"method", "workspace/symbol"},
                    {"params", {{"query", document.substr(0, seed % 3)}}}});
  input += message({{"jsonrpc", "2.0"},
                    {"id", id++},
                    {"method", "workspace/executeCommand"},
                    {"params", {{"command", "irtl.preview"}, {"arguments", {kUri}}}}});
  // From the root as the base, each include of the folder's files is one found only beside
  // the source, and offers its fix.
  input += message({{"jsonrpc", "2.0"},
                    {"method", "workspace/didChangeConfiguration"},
                    {"params", {{"settings", {{"irtl", {{"baseDirectory", "/"}}}}}}}});
  Json everything = {{"start", {{"line", 0}, {"character", 0}}},
                     {"end", {{"line", 6}, {"character", 40}}}};
  input += message({{"jsonrpc", "2.0"},
                    {"id", id++},
                    {"method", "textDocument/codeAction"},
                    {"params",
                     {{"textDocument", {{"uri", kUri}}},
                      {"range", everything},
                      {"context", {{"diagnostics", Json::array()}}}}}});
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

using LspJson = irtl::lsp::Json;

// A token of the main input as the compiler told of it, in the first pass, with copies of what
// it gave as views of the compiler's state.
struct Told {
  irtl::TokenEvent event;
  std::string fileName;
  std::vector<irtl::TokenWord> words;
  std::vector<std::string> texts;  // of the words
};

class Tokens final : public irtl::CompileObserver {
 public:
  bool needsTokens() const override { return true; }
  void passStarted(int pass, int) override { pass_ = pass; }
  void tokenTaken(const irtl::TokenEvent& token) override {
    if (pass_ != 1 || token.depth != 0 || token.taken == irtl::TokenTaken::kLiteralBracket) return;
    Told& kept = told.emplace_back();
    kept.event = token;
    kept.event.text = kept.event.fileName = {};
    kept.event.words = {};
    kept.fileName = token.fileName;
    for (const irtl::TokenWord& word : token.words) {
      kept.words.push_back(word);
      kept.words.back().text = {};
      kept.texts.emplace_back(word.text);
    }
  }
  std::vector<Told> told;

 private:
  int pass_ = 0;
};

void check(bool holds) {
  if (!holds) std::abort();
}

bool startsWith(const std::string& text, std::string_view start) {
  return std::string_view(text).starts_with(start);
}
bool holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

std::string lowerCased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

struct Hovered {
  std::string text;  // empty: nothing
  LspJson range;
};

Hovered hoverAt(irtl::lsp::Server& server, const irtl::lsp::LineMap& lines, uint64_t offset) {
  irtl::lsp::TextPosition at = lines.positionOf(offset);
  LspJson params = {{"textDocument", {{"uri", kUri}}},
                    {"position", {{"line", at.line}, {"character", at.character}}}};
  irtl::lsp::Reply reply = irtl::lsp::hover(server, params);
  check(reply.error == 0);
  if (reply.result.is_null()) return {};
  return {reply.result["contents"]["value"].get<std::string>(), reply.result["range"]};
}

LspJson rangeOf(const irtl::lsp::LineMap& lines, uint64_t from, uint64_t to) {
  return irtl::lsp::rangeJson(lines.positionOf(from), lines.positionOf(to));
}

// What hover says over the "[" of a token, against what the compiler told of it.
void checkTokenHover(const Hovered& hovered, const Told& told, const irtl::lsp::LineMap& lines) {
  using irtl::TokenTaken;
  const irtl::TokenEvent& token = told.event;
  const irtl::Keyword* first =
      !told.words.empty() && told.words[0].taken == irtl::WordTaken::kKeyword
          ? told.words[0].keyword
          : nullptr;
  if (token.taken == TokenTaken::kEmpty || token.taken == TokenTaken::kLabels ||
      (token.taken == TokenTaken::kNumber && first == nullptr)) {
    check(hovered.text.empty());
    return;
  }
  check(!hovered.text.empty() && hovered.range == rangeOf(lines, token.at.offset, token.end));
  std::string bytes = irtl::lsp::hexBytes(token.bytes, token.byteCount);
  switch (token.taken) {
    case TokenTaken::kUnrecognised:
      check(hovered.text == "unrecognised token, copied as text (" +
                                std::string(irtl::checker::tokenProblemText(token.problem)) + ")");
      break;
    case TokenTaken::kColour:
      check(holds(hovered.text, ": attribute " + irtl::lsp::hexBytes(&token.code, 1) + ", " +
                                    bytes + "\nforeground "));
      break;
    case TokenTaken::kDirective:
      if (token.code == irtl::kLink) {
        check(startsWith(hovered.text, "link: directive\n"));
      } else {
        check(startsWith(hovered.text, std::string(first->name) + " " +
                                           irtl::lsp::textOfBytes(told.fileName) + "\n"));
      }
      break;
    case TokenTaken::kCommand:
      check(startsWith(hovered.text, std::string(first->name) + ": "));
      check(holds(hovered.text, "this token gives " + bytes) == (token.code != first->code));
      break;
    case TokenTaken::kNumber:
      check(startsWith(hovered.text, std::string(first->name) + ": directive\n") &&
            holds(hovered.text, "this token gives the byte " + bytes));
      break;
    default:  // a comment
      check(startsWith(hovered.text, "comment: "));
      break;
  }
}

// What hover says over a word, against what the compiler told of it.
void checkWordHover(const Hovered& hovered, const Told& told, size_t index,
                    const irtl::lsp::LineMap& lines) {
  const irtl::TokenWord& word = told.words[index];
  const std::string& text = told.texts[index];
  using irtl::TokenTaken;
  using irtl::WordTaken;
  const irtl::TokenEvent& token = told.event;
  bool label =
      word.taken == WordTaken::kLabelReference || word.taken == WordTaken::kLabelDefinition;
  if (label) {
    check(startsWith(hovered.text, "label " + irtl::lsp::textOfBytes(lowerCased(text)) + "\n"));
    check(hovered.range == rangeOf(lines, word.start, word.end));
    check(holds(hovered.text, "\nits token is unrecognised, copied as text (") ==
          (token.taken == TokenTaken::kUnrecognised));
    return;
  }
  if (token.taken == TokenTaken::kUnrecognised || token.taken == TokenTaken::kColour ||
      (token.taken == TokenTaken::kDirective && token.code != irtl::kLink)) {
    // As over its "[".
    checkTokenHover(hovered, told, lines);
    return;
  }
  if (word.taken == WordTaken::kKeyword) {
    check(startsWith(hovered.text, std::string(word.keyword->name) + ": ") &&
          hovered.range == rangeOf(lines, word.start, word.end));
  } else if (word.taken == WordTaken::kNumber) {
    check(startsWith(hovered.text, "number " + text + ": "));
    bool last = &word == &told.words.back() || [&] {
      for (const irtl::TokenWord* later = &word + 1; later <= &told.words.back(); ++later) {
        if (later->taken == WordTaken::kNumber) return false;
      }
      return true;
    }();
    check(holds(hovered.text, "a later number takes its place") == !last);
    if (last) check(holds(hovered.text, irtl::lsp::hexBytes(&token.code, 1)));
  }
}

// The semantic tokens of the document, by the place each starts at: its length, type and
// modifiers. They must stand in order, one line each, none over another.
std::map<std::pair<uint32_t, uint32_t>, std::array<uint32_t, 3>> semanticTokensOf(
    irtl::lsp::Server& server) {
  LspJson params = {{"textDocument", {{"uri", kUri}}}};
  irtl::lsp::Reply reply = irtl::lsp::semanticTokens(server, params);
  check(reply.error == 0);
  const LspJson& data = reply.result["data"];
  check(data.size() % 5 == 0);
  std::map<std::pair<uint32_t, uint32_t>, std::array<uint32_t, 3>> tokens;
  uint32_t line = 0;
  uint32_t character = 0;
  uint32_t end = 0;  // of the token before, on its line
  for (size_t i = 0; i < data.size(); i += 5) {
    uint32_t lines = data[i].get<uint32_t>();
    uint32_t start = data[i + 1].get<uint32_t>();
    uint32_t length = data[i + 2].get<uint32_t>();
    if (lines > 0) {
      line += lines;
      character = start;
    } else {
      character += start;
      check(i == 0 || character >= end);
    }
    check(length > 0 && data[i + 3].get<uint32_t>() < 8 && data[i + 4].get<uint32_t>() < 2);
    end = character + length;
    tokens[{line, character}] = {length, data[i + 3].get<uint32_t>(), data[i + 4].get<uint32_t>()};
  }
  return tokens;
}

// The semantic token each word and token must have, by what the compiler told of it: the types
// of the legend (keyword, colour, number, label, directive, file, comment, unrecognised) and
// the definition modifier.
void checkSemanticTokens(irtl::lsp::Server& server, const std::vector<Told>& told,
                         const irtl::lsp::LineMap& lines) {
  using irtl::TokenTaken;
  using irtl::WordTaken;
  auto tokens = semanticTokensOf(server);
  auto expect = [&](uint64_t offset, uint32_t type, uint32_t modifiers = 0) {
    irtl::lsp::TextPosition at = lines.positionOf(offset);
    auto found = tokens.find({at.line, at.character});
    check(found != tokens.end() && found->second[1] == type && found->second[2] == modifiers);
  };
  for (const Told& token : told) {
    if (token.event.taken == TokenTaken::kComment) {
      expect(token.event.at.offset, 6);
      continue;
    }
    if (token.event.taken == TokenTaken::kUnrecognised) expect(token.event.at.offset, 7);
    const irtl::TokenWord* file = nullptr;
    for (const irtl::TokenWord& word : token.words) {
      if (word.taken == WordTaken::kFileName) file = &word;
    }
    for (const irtl::TokenWord& word : token.words) {
      if (word.taken == WordTaken::kLabelReference || word.taken == WordTaken::kLabelDefinition) {
        expect(word.start, 3, word.taken == WordTaken::kLabelDefinition ? 1 : 0);
      } else if (token.event.taken == TokenTaken::kUnrecognised) {
        continue;
      } else if (word.taken == WordTaken::kNumber) {
        expect(word.start, 2);
      } else if (word.taken == WordTaken::kKeyword) {
        irtl::KeywordGroup group = word.keyword->group;
        expect(word.start, group == irtl::KeywordGroup::kColour      ? 1
                           : group == irtl::KeywordGroup::kDirective ? 4
                                                                     : 0);
      } else if (&word == file) {
        expect(word.start, 5);
      }
    }
  }
}

// Each colour word of a colour phrase has its swatch, and no other word has one.
void checkColours(irtl::lsp::Server& server, const std::vector<Told>& told,
                  const irtl::lsp::LineMap& lines) {
  LspJson expected = LspJson::array();
  for (const Told& token : told) {
    if (token.event.taken != irtl::TokenTaken::kColour) continue;
    for (const irtl::TokenWord& word : token.words) {
      if (word.taken == irtl::WordTaken::kKeyword &&
          word.keyword->group == irtl::KeywordGroup::kColour) {
        expected.push_back(rangeOf(lines, word.start, word.end));
      }
    }
  }
  irtl::lsp::Reply reply =
      irtl::lsp::documentColours(server, LspJson{{"textDocument", {{"uri", kUri}}}});
  check(reply.error == 0 && reply.result.size() == expected.size());
  for (size_t i = 0; i < expected.size(); ++i) check(reply.result[i]["range"] == expected[i]);
}

class DisplayBytes final : public irtl::DisplaySink {
 public:
  void take(const uint8_t* given, size_t size) override {
    bytes.append(reinterpret_cast<const char*>(given), size);
  }
  std::string bytes;
};

// The display file of main.irt (as the server compiles it) beside inc.irt.
std::string displayOf(const std::string& main, const std::string& inc) {
  irtl::MemoryPlatform platform;
  platform.addDirectory("/w");
  platform.addFile("/w/main.irt", main);
  platform.addFile("/w/inc.irt", inc);
  DisplayBytes display;
  irtl::lsp::compileDocument(platform, {main, "main.irt", "/w", "/w/main.irt"}, nullptr, &display);
  return display.bytes;
}

// `bytes` with the edits of a WorkspaceEdit's list for it.
std::string edited(std::string bytes, const LspJson& edits) {
  irtl::lsp::LineMap lines;
  lines.build(bytes);
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  std::vector<std::string> texts;
  for (const LspJson& edit : edits) {
    irtl::lsp::TextPosition from;
    irtl::lsp::TextPosition to;
    check(irtl::lsp::readPosition(edit["range"]["start"], &from) &&
          irtl::lsp::readPosition(edit["range"]["end"], &to));
    ranges.emplace_back(lines.offsetOf(from), lines.offsetOf(to));
    texts.push_back(edit["newText"].get<std::string>());
  }
  // From the last to the first, so that the places before stay where they are.
  for (size_t i = ranges.size(); i-- > 0;) {
    check(i == 0 || ranges[i - 1].second <= ranges[i].first);
    bytes.replace(ranges[i].first, ranges[i].second - ranges[i].first, texts[i]);
  }
  return bytes;
}

// A label renamed everywhere it stands leaves the display file as it was, unless a token that
// is copied as text holds it, or a file is copied (either shows its name).
void checkRename(irtl::MemoryPlatform& files, irtl::lsp::Server& server,
                 const irtl::lsp::Document& document, const std::vector<Told>& told) {
  const irtl::TokenWord* label = nullptr;
  for (const Told& token : told) {
    if (token.event.taken == irtl::TokenTaken::kUnrecognised) continue;
    for (const irtl::TokenWord& word : token.words) {
      if (word.taken == irtl::WordTaken::kLabelReference ||
          word.taken == irtl::WordTaken::kLabelDefinition) {
        label = &word;
        break;
      }
    }
    if (label != nullptr) break;
  }
  if (label == nullptr) return;
  const irtl::lsp::Analysis& analysis = document.analysis;
  irtl::lsp::IndexedToken token;
  check(analysis.tokens[0].tokenAt(label->start, token));
  const std::string& name = irtl::lsp::labelOf(analysis, *token.wordAt(label->start));
  for (const irtl::lsp::TokenIndex& file : analysis.tokens) {
    irtl::lsp::TokenIndex::Reader reader(file);
    while (reader.next(token)) {
      if (token.taken == irtl::TokenTaken::kDirective && token.code == irtl::kCopy) return;
      if (token.taken != irtl::TokenTaken::kUnrecognised) continue;
      for (const irtl::lsp::IndexedWord& word : token.words) {
        if (word.isLabel() && irtl::lsp::labelOf(analysis, word) == name) return;
      }
    }
  }
  irtl::lsp::TextPosition at = document.lines.positionOf(label->start);
  LspJson params = {{"textDocument", {{"uri", kUri}}},
                    {"position", {{"line", at.line}, {"character", at.character}}},
                    {"newName", "zzRenamed"}};
  irtl::lsp::Reply reply = irtl::lsp::rename(server, params);
  if (reply.error != 0) {
    check(reply.error == irtl::lsp::kRequestFailed);
    return;
  }
  const std::string& inc = *files.file("/w/inc.irt");
  std::string main = document.bytes;
  std::string newInc = inc;
  for (const auto& [uri, edits] : reply.result["changes"].items()) {
    if (uri == kUri) {
      main = edited(main, edits);
    } else {
      check(uri == "file:///w/inc.irt");
      newInc = edited(newInc, edits);
    }
  }
  check(displayOf(main, newInc) == displayOf(document.bytes, inc));
}

// Opens `text` in a server of its own and holds what it says of each token to what the
// compiler tells of the same bytes.
void checkAgainstTheCompiler(irtl::MemoryPlatform& files, const std::string& text) {
  irtl::lsp::Server server;
  server.platform = &files;
  server.startDirectory = files.currentDirectory();
  server.baseDirectory = server.startDirectory;
  irtl::lsp::handleMessage(server, R"({"jsonrpc":"2.0","id":1,"method":"initialize"})");
  LspJson open = {{"jsonrpc", "2.0"},
                  {"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", kUri}, {"languageId", "irtl"}, {"version", 1}, {"text", text}}}}}};
  irtl::lsp::handleMessage(server, open.dump(-1, ' ', false, LspJson::error_handler_t::replace));
  const irtl::lsp::Document* document = irtl::lsp::findDocument(server, kUri);
  check(document != nullptr);
  const irtl::lsp::LineMap& lines = document->lines;

  irtl::MemoryPlatform alone;
  alone.addFile("main.irt", document->bytes);
  Tokens tokens;
  std::string_view tail = "main.irt";
  irtl::runCompiler(alone, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), tokens);

  LspJson symbols = LspJson::array();
  for (const Told& told : tokens.told) {
    checkTokenHover(hoverAt(server, lines, told.event.at.offset), told, lines);
    for (size_t i = 0; i < told.words.size(); ++i) {
      const irtl::TokenWord& word = told.words[i];
      if (word.taken == irtl::WordTaken::kLabelDefinition) {
        symbols.push_back({irtl::lsp::textOfBytes(lowerCased(told.texts[i])),
                           rangeOf(lines, word.start, word.end)});
      }
      if (word.taken == irtl::WordTaken::kComment || word.taken == irtl::WordTaken::kUnfinished ||
          word.taken == irtl::WordTaken::kFileName) {
        continue;
      }
      checkWordHover(hoverAt(server, lines, word.start), told, i, lines);
    }
  }
  checkSemanticTokens(server, tokens.told, lines);
  checkColours(server, tokens.told, lines);
  checkRename(files, server, *document, tokens.told);
  LspJson params = {{"textDocument", {{"uri", kUri}}}};
  irtl::lsp::Reply listed = irtl::lsp::documentSymbols(server, params);
  check(listed.error == 0 && listed.result.size() == symbols.size());
  for (size_t i = 0; i < symbols.size(); ++i) {
    check(listed.result[i]["name"] == symbols[i][0] &&
          listed.result[i]["selectionRange"] == symbols[i][1]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  irtl::MemoryPlatform platform;
  platform.limitReadSize(1 + size % 61);
  platform.addDirectory("/w");
  platform.addDirectory("/");
  platform.setCurrentDirectory("/w");  // the server starts where the sources are
  platform.addFile("/w/inc.irt", "[/lab]x[lab][include main.irt]");
  std::string document;
  if (input.starts_with("RAW")) {
    platform.setStdin(std::string(input.substr(3)));
  } else {
    platform.setStdin(session(input, document));
    platform.addFile("/w/main.irt", document);
    checkAgainstTheCompiler(platform, document);
  }
  const char* argv[] = {"irtl-lsp", nullptr};
  irtl::runLanguageServer(platform, 1, argv);
  if (platform.openHandleCount() != 0) std::abort();
  checkOutput(platform.stdoutBytes());
  return 0;
}
