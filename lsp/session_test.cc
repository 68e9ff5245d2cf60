// The server driven as an editor drives it: the built program over pipes, a message at a time,
// each reply exactly as expected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/server_process_for_test.h"
#include "platform/scratch_directory_for_test.h"

namespace irtl::lsp {
namespace {

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file: URI of a path: every byte but the unreserved ones and "/" as %XX.
std::string fileUri(std::string_view path) {
  std::string uri = "file://";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/') {
      uri.push_back(c);
    } else {
      char escaped[4];
      snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri.append(escaped);
    }
  }
  return uri;
}

// A JSON string's contents.
std::string jsonText(std::string_view text) {
  std::string quoted = nlohmann::json(std::string(text)).dump();
  return quoted.substr(1, quoted.size() - 2);
}

// `pattern` with every @NAME@ of `values` put in.
std::string filled(std::string text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [name, value] : values) {
    std::string key = "@" + std::string(name) + "@";
    for (size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  }
  return text;
}

constexpr std::string_view kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}})";

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::ServerProcess>(IRTL_LSP_PATH, dir_.path());
  }

  std::string path(const std::string& name) const { return dir_.path(name); }
  std::string uri(const std::string& name) const { return fileUri(path(name)); }

  // Sends `message` and checks the next message the server writes.
  void expect(std::string_view message, std::string_view reply) {
    if (!message.empty()) server_->send(message);
    EXPECT_EQ(server_->receive(), reply) << "after " << message;
  }
  void initialize() {
    server_->send(kInitialize);
    EXPECT_NE(server_->receive().find(R"("id":1,"result":{"capabilities")"), std::string::npos);
  }
  std::string filledIn(std::string_view text) const {
    return filled(std::string(text), {{"DIR", jsonText(dir_.path())},
                                      {"MAIN", uri("main.irt")},
                                      {"PART", uri("part.irt")},
                                      {"SELF", uri("self.irt")},
                                      {"BAD", uri("bad.irt")}});
  }
  void exchange(std::string_view message, std::string_view reply) {
    expect(filledIn(message), filledIn(reply));
  }

  irtl::test::ScratchDirectory dir_;
  std::unique_ptr<test::ServerProcess> server_;
};

// Hover, completion, definition, references, symbols and the preview, over a source that
// includes another file: the labels of both, and the places in both.
TEST_F(Session, AnEditingSession) {
  const std::string source =
      "[cls][yelow][white on darkgray]\n[/first][include part.irt][goto help]\n";
  writeFile(path("main.irt"), source);
  writeFile(path("part.irt"), "[/help]Help[first][yellow on red]");
  expect(kInitialize,
         R"({"jsonrpc":"2.0","id":1,"result":{"capabilities":{"positionEncoding":"utf-16",)"
         R"("textDocumentSync":{"openClose":true,"change":2,"save":{}},"hoverProvider":true,)"
         R"("completionProvider":{"triggerCharacters":["["]},"definitionProvider":true,)"
         R"("referencesProvider":true,"documentSymbolProvider":true,)"
         R"("executeCommandProvider":{"commands":["irtl.preview"]},)"
         R"("codeActionProvider":{"codeActionKinds":["quickfix"]},)"
         R"("renameProvider":{"prepareProvider":true},"colorProvider":true,)"
         R"("semanticTokensProvider":{"legend":{"tokenTypes":["keyword","enumMember","number",)"
         R"("variable","macro","string","comment","unrecognised"],)"
         R"("tokenModifiers":["definition"]},"range":true,"full":true},"inlayHintProvider":true,)"
         R"("workspaceSymbolProvider":true},)"
         R"("serverInfo":{"name":"irtl-lsp","version":")" IRTL_VERSION R"("}}})");
  server_->send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");

  // Opened: the findings of irtlcheck, on the word they concern.
  exchange(
      R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"@MAIN@",)"
      R"("languageId":"irtl","version":1,"text":)" +
          nlohmann::json(source).dump() + "}}}",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"@MAIN@",)"
      R"("version":1,"diagnostics":[)"
      R"({"range":{"start":{"line":0,"character":6},"end":{"line":0,"character":11}},)"
      R"("severity":3,"source":"irtlcheck",)"
      R"("message":"'yelow' is no keyword and becomes a label; did you mean 'yellow'?"},)"
      R"({"range":{"start":{"line":0,"character":6},"end":{"line":0,"character":11}},)"
      R"("severity":2,"source":"irtlcheck",)"
      R"("message":"reference to label 'yelow', which is never defined: it writes ?????"}]}})");
  // Fixed: the diagnostics are cleared.
  exchange(
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"@MAIN@",)"
      R"("version":2},"contentChanges":[{"range":{"start":{"line":0,"character":6},)"
      R"("end":{"line":0,"character":11}},"rangeLength":5,"text":"yellow"}]}})",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"@MAIN@",)"
      R"("version":2,"diagnostics":[]}})");

  // The text is now: [cls][yellow][white on darkgray] LF [/first][include part.irt][goto help] LF
  auto at = [](int id, std::string_view method, int line, int character) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"textDocument/)" +
           std::string(method) + R"(","params":{"textDocument":{"uri":"@MAIN@"},"position":)" +
           R"({"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(character) +
           "}}}";
  };
  exchange(
      at(2, "hover", 0, 2),
      R"({"jsonrpc":"2.0","id":2,"result":{"contents":{"kind":"plaintext","value":)"
      R"("cls: plain code, 0C\nclears the screen in cyan on black, the cursor to the top left"},)"
      R"("range":{"start":{"line":0,"character":1},"end":{"line":0,"character":4}}}})");
  exchange(at(3, "hover", 0, 21),
           R"({"jsonrpc":"2.0","id":3,"result":{"contents":{"kind":"plaintext","value":)"
           R"("white on darkgray: attribute 8F, 16 01 8F\nforeground white (15), background black )"
           R"~((0), blinking (where bit 7 is a bright background: darkgray (8))"},)~"
           R"("range":{"start":{"line":0,"character":13},"end":{"line":0,"character":32}}}})");
  // help is defined in part.irt after the 9 bytes of the first line: 0C, 16 01 10 8E, 16 01 8F
  // and the line feed.
  exchange(at(4, "hover", 1, 33),
           R"({"jsonrpc":"2.0","id":4,"result":{"contents":{"kind":"plaintext","value":)"
           R"("label help\nvalue 00009, defined at part.irt:1:1\nreferenced at 1 place"},)"
           R"("range":{"start":{"line":1,"character":32},"end":{"line":1,"character":36}}}})");
  exchange(at(5, "hover", 1, 10),
           R"({"jsonrpc":"2.0","id":5,"result":{"contents":{"kind":"plaintext","value":)"
           R"("include part.irt\n@DIR@/part.irt: 33 bytes"},)"
           R"("range":{"start":{"line":1,"character":8},"end":{"line":1,"character":26}}}})");

  // After a command word only labels can follow.
  exchange(at(6, "completion", 1, 33),
           R"({"jsonrpc":"2.0","id":6,"result":{"isIncomplete":false,"items":[)"
           R"({"label":"first","kind":18,"detail":"label","textEdit":{"range":{"start":)"
           R"({"line":1,"character":32},"end":{"line":1,"character":33}},"newText":"first"}},)"
           R"({"label":"help","kind":18,"detail":"label","textEdit":{"range":{"start":)"
           R"({"line":1,"character":32},"end":{"line":1,"character":33}},"newText":"help"}}]}})");
  // Right after "[": the 109 keywords that may stand first, the 16 colours and 256 colour
  // phrases, and the 2 labels.
  server_->send(filledIn(at(7, "completion", 0, 1)));
  nlohmann::json list = nlohmann::json::parse(server_->receive(), nullptr, false);
  const nlohmann::json& items = list["result"]["items"];
  ASSERT_EQ(items.size(), 109u + 16u + 256u + 2u);
  EXPECT_EQ(items[0].dump(),
            R"({"detail":"sets bit 7 of the attribute: the text after it blinks","kind":14,)"
            R"("label":"blink","textEdit":{"newText":"blink","range":{"end":{"character":1,)"
            R"("line":0},"start":{"character":1,"line":0}}}})");
  EXPECT_EQ(items[109 + 14 * 17 + 1 + 4]["label"], "yellow on red");
  EXPECT_EQ(items[109 + 14 * 17 + 1 + 4]["detail"], "foreground yellow, background red");
  EXPECT_EQ(items[109 + 16 * 17]["label"], "first");

  exchange(at(8, "definition", 1, 33),
           R"({"jsonrpc":"2.0","id":8,"result":[{"uri":"@PART@","range":{"start":)"
           R"({"line":0,"character":2},"end":{"line":0,"character":6}}}]})");
  exchange(at(9, "definition", 1, 19),
           R"({"jsonrpc":"2.0","id":9,"result":[{"uri":"@PART@","range":{"start":)"
           R"({"line":0,"character":0},"end":{"line":0,"character":0}}}]})");
  exchange(
      R"({"jsonrpc":"2.0","id":10,"method":"textDocument/references","params":)"
      R"({"textDocument":{"uri":"@MAIN@"},"position":{"line":1,"character":3},)"
      R"("context":{"includeDeclaration":true}}})",
      R"({"jsonrpc":"2.0","id":10,"result":[)"
      R"({"uri":"@MAIN@","range":{"start":{"line":1,"character":2},"end":{"line":1,"character":7}}},)"
      R"({"uri":"@PART@","range":{"start":{"line":0,"character":12},"end":{"line":0,"character":17}}}]})");
  exchange(
      R"({"jsonrpc":"2.0","id":11,"method":"textDocument/documentSymbol","params":)"
      R"({"textDocument":{"uri":"@MAIN@"}}})",
      R"({"jsonrpc":"2.0","id":11,"result":[{"name":"first","detail":"00009","kind":14,)"
      R"("range":{"start":{"line":1,"character":0},"end":{"line":1,"character":8}},)"
      R"("selectionRange":{"start":{"line":1,"character":2},"end":{"line":1,"character":7}}}]})");
  // 0C, 16 01 10 8E, 16 01 8F, 0A, "Help", "00009", 16 01 4E, "00009", 0F 56, 0A: the line feeds
  // go down a row in the same column.
  exchange(R"({"jsonrpc":"2.0","id":12,"method":"workspace/executeCommand","params":)"
           R"({"command":"irtl.preview","arguments":["@MAIN@"]}})",
           R"({"jsonrpc":"2.0","id":12,"result":{"size":29,"text":"\nHelp0000900009\n\n"}})");

  expect(R"({"jsonrpc":"2.0","id":13,"method":"shutdown"})",
         R"({"jsonrpc":"2.0","id":13,"result":null})");
  server_->send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_EQ(server_->finish(), 0);
  EXPECT_TRUE(server_->nothingMore());
}

// Quick fixes, a rename, colours, semantic tokens, inlay hints and workspace symbols, over a
// source that includes another file.
TEST_F(Session, FixesRenamesColoursTokensHintsAndSymbols) {
  // Line 0: [cls] 0-5, [yelow] 5-12. Line 1: [/start] 0-8, [include part.irt] 8-26,
  // [goto help] 26-37, [white on blue] 37-52. part.irt: [/help] 0-7, Help, [start] 11-18.
  // The bytes: 0C, ?????, CR LF, then start and help at 8.
  const std::string source = "[cls][yelow]\r\n[/start][include part.irt][goto help][white on blue]";
  writeFile(path("main.irt"), source);
  writeFile(path("part.irt"), "[/help]Help[start]");
  initialize();
  server_->send(filledIn(
      R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"@MAIN@",)"
      R"("languageId":"irtl","version":1,"text":)" +
      nlohmann::json(source).dump() + "}}}"));
  EXPECT_NE(server_->receive().find("publishDiagnostics"), std::string::npos);
  const std::string document = R"("textDocument":{"uri":"@MAIN@"})";

  exchange(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{)" + document +
               R"(,"range":{"start":{"line":0,"character":8},"end":{"line":0,"character":8}},)"
               R"("context":{"diagnostics":[]}}})",
           R"({"jsonrpc":"2.0","id":2,"result":[{"title":"Change 'yelow' to 'yellow'",)"
           R"("kind":"quickfix","diagnostics":[{"range":{"start":{"line":0,"character":6},)"
           R"("end":{"line":0,"character":11}},"severity":3,"source":"irtlcheck",)"
           R"("message":"'yelow' is no keyword and becomes a label; did you mean 'yellow'?"}],)"
           R"("isPreferred":true,"edit":{"changes":{"@MAIN@":[{"range":{"start":{"line":0,)"
           R"("character":6},"end":{"line":0,"character":11}},"newText":"yellow"}]}}}]})");
  exchange(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/prepareRename","params":{)" +
               document + R"(,"position":{"line":1,"character":3}}})",
           R"({"jsonrpc":"2.0","id":3,"result":{"range":{"start":{"line":1,"character":2},)"
           R"("end":{"line":1,"character":7}},"placeholder":"start"}})");
  exchange(R"({"jsonrpc":"2.0","id":4,"method":"textDocument/rename","params":{)" + document +
               R"(,"position":{"line":1,"character":33},"newName":"aid"}})",
           R"({"jsonrpc":"2.0","id":4,"result":{"changes":{"@MAIN@":[{"range":{"start":)"
           R"({"line":1,"character":32},"end":{"line":1,"character":36}},"newText":"aid"}],)"
           R"("@PART@":[{"range":{"start":{"line":0,"character":2},"end":{"line":0,)"
           R"("character":6}},"newText":"aid"}]}}})");
  exchange(R"({"jsonrpc":"2.0","id":5,"method":"textDocument/rename","params":{)" + document +
               R"(,"position":{"line":1,"character":33},"newName":"start"}})",
           R"({"jsonrpc":"2.0","id":5,"error":{"code":-32803,)"
           R"("message":"'start' is already a label"}})");
  // White is 255,255,255; blue 0,0,170.
  exchange(R"({"jsonrpc":"2.0","id":6,"method":"textDocument/documentColor","params":{)" +
               document + "}}",
           R"({"jsonrpc":"2.0","id":6,"result":[{"range":{"start":{"line":1,"character":38},)"
           R"("end":{"line":1,"character":43}},"color":{"red":1.0,"green":1.0,"blue":1.0,)"
           R"("alpha":1.0}},{"range":{"start":{"line":1,"character":47},"end":{"line":1,)"
           R"("character":51}},"color":{"red":0.0,"green":0.0,"blue":0.6666666666666666,)"
           R"("alpha":1.0}}]})");
  exchange(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/colorPresentation","params":{)" +
               document +
               R"(,"color":{"red":1,"green":0.95,"blue":0.4,"alpha":1},"range":{"start":)"
               R"({"line":1,"character":38},"end":{"line":1,"character":43}}}})",
           R"({"jsonrpc":"2.0","id":7,"result":[{"label":"yellow","textEdit":{"range":{"start":)"
           R"({"line":1,"character":38},"end":{"line":1,"character":43}},"newText":"yellow"}}]})");
  // cls, yelow; start (defined), include, part.irt, goto, help, white, on, blue.
  exchange(R"({"jsonrpc":"2.0","id":8,"method":"textDocument/semanticTokens/full","params":{)" +
               document + "}}",
           R"({"jsonrpc":"2.0","id":8,"result":{"data":[0,1,3,0,0,0,5,5,3,0,)"
           R"(1,2,5,3,1,0,7,7,4,0,0,8,8,5,0,0,10,4,0,0,0,5,4,3,0,0,6,5,1,0,0,6,2,0,0,)"
           R"(0,3,4,1,0]}})");
  // yelow writes ?????; part.irt has 18 bytes; help is 00008.
  exchange(
      R"({"jsonrpc":"2.0","id":9,"method":"textDocument/inlayHint","params":{)" + document +
          R"(,"range":{"start":{"line":0,"character":0},"end":{"line":2,"character":0}}}})",
      R"({"jsonrpc":"2.0","id":9,"result":[{"position":{"line":0,"character":11},)"
      R"("label":"?????","tooltip":"the five bytes the reference writes","paddingLeft":true},)"
      R"({"position":{"line":1,"character":26},"label":"18 bytes","tooltip":)"
      R"("the size of the file","paddingLeft":true},{"position":{"line":1,"character":36},)"
      R"("label":"00008","tooltip":"the five bytes the reference writes","paddingLeft":true}]})");
  exchange(R"({"jsonrpc":"2.0","id":10,"method":"workspace/symbol","params":{"query":""}})",
           R"({"jsonrpc":"2.0","id":10,"result":[{"name":"help","kind":14,"location":)"
           R"({"uri":"@PART@","range":{"start":{"line":0,"character":2},"end":{"line":0,)"
           R"("character":6}}}},{"name":"start","kind":14,"location":{"uri":"@MAIN@","range":)"
           R"({"start":{"line":1,"character":2},"end":{"line":1,"character":7}}}}]})");

  expect(R"({"jsonrpc":"2.0","id":11,"method":"shutdown"})",
         R"({"jsonrpc":"2.0","id":11,"result":null})");
  server_->send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_EQ(server_->finish(), 0);
}

// The preview shows every page as irtlview --text does: the screen at each pause, each after
// its mark, the pause marked where it stands; a file that ends by clearing the screen after its
// last pause has no page more.
TEST_F(Session, ThePreviewShowsEveryPage) {
  initialize();
  struct Case {
    std::string source;
    std::string reply;
  };
  // "one", 06 07, 0C, "two", 06 07, 0C: 12 bytes.
  const Case cases[] = {
      {"one[pause][cls]two[pause][cls]",
       R"("size":12,"text":"--- page 1 ---\none«pause»\n--- page 2 ---\ntwo«pause»\n")"},
      // 0C, "a", 06 07, "b": the second page shows the first one's text and the pause too.
      {"[cls]a[pause]b",
       R"("size":5,"text":"--- page 1 ---\na«pause»\n--- page 2 ---\na«pause»b\n")"},
      {"no pause", R"("size":8,"text":"no pause\n")"},
  };
  int id = 2;
  for (const Case& c : cases) {
    // A document of its own for each, that is no file.
    const std::string uri = "untitled:p" + std::to_string(id);
    server_->send(
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
        uri + R"(","languageId":"irtl","version":1,"text":)" + nlohmann::json(c.source).dump() +
        "}}}");
    server_->receive();  // its diagnostics
    exchange(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                 R"(,"method":"workspace/executeCommand","params":)"
                 R"({"command":"irtl.preview","arguments":[")" +
                 uri + R"("]}})",
             R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":{)" + c.reply + "}}");
    ++id;
  }
}

// A source in a folder of its own, its includes and copies beside it and in the folder the
// server is started in: items.irt only beside it, foot.txt only here, both.irt in both with other
// bytes, same.irt in both with the same bytes.
class Includes : public Session {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir(path("src").c_str(), 0755), 0);
    writeFile(path("src/main.irt"), kSource);
    writeFile(path("src/items.irt"), "1 News");
    writeFile(path("foot.txt"), "F");
    writeFile(path("src/both.irt"), "A");
    writeFile(path("both.irt"), "B");
    writeFile(path("src/same.irt"), "S");
    writeFile(path("same.irt"), "S");
    Session::SetUp();
  }

  void open() {
    server_->send(
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
        uri("src/main.irt") + R"(","languageId":"irtl","version":1,"text":)" +
        nlohmann::json(kSource).dump() + "}}}");
  }
  std::string preview(int id) const {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
           R"(,"method":"workspace/executeCommand","params":{"command":"irtl.preview",)"
           R"("arguments":[")" +
           uri("src/main.irt") + R"("]}})";
  }
  // didChangeConfiguration with `settings`.
  std::string configuration(std::string_view settings) const {
    return R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":)" +
           std::string(settings) + "}}";
  }
  std::string diagnostics(std::string_view list) const {
    return R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":")" +
           uri("src/main.irt") + R"(","version":1,"diagnostics":[)" + std::string(list) + "]}}";
  }

  // The tokens stand at 0 to 19, 19 to 34, 34 to 52 and 52 to 70.
  static constexpr std::string_view kSource =
      "[include items.irt][copy foot.txt][include both.irt][include same.irt]";
  // With the base the folder the server started in: the items cannot be opened, and a hint at
  // each include that the source's folder has another file for.
  static constexpr std::string_view kHints =
      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":19}},)"
      R"("severity":2,"source":"irtlcheck","message":"cannot open include or copy file 'items.irt'"},)"
      R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":19}},)"
      R"("severity":4,"source":"irtlcheck","message":"'items.irt' is found beside the source, )"
      R"(but irtc, run in @DIR@, reads @DIR@/items.irt, which does not exist"},)"
      R"({"range":{"start":{"line":0,"character":19},"end":{"line":0,"character":34}},)"
      R"("severity":4,"source":"irtlcheck","message":"irtc, run in @DIR@, reads @DIR@/foot.txt; )"
      R"(there is no 'foot.txt' beside the source"},)"
      R"({"range":{"start":{"line":0,"character":34},"end":{"line":0,"character":52}},)"
      R"("severity":4,"source":"irtlcheck","message":"'both.irt' beside the source differs from )"
      R"(@DIR@/both.irt, which irtc, run in @DIR@, reads"})";
};

// Started in another folder than the source's, the server reads the includes from there, as
// irtc run there does, and hints where the source's folder has other files.
TEST_F(Includes, AreReadFromTheFolderTheServerStartedIn) {
  initialize();
  open();
  exchange("", diagnostics(kHints));
  // F, B, S.
  exchange(preview(2), R"({"jsonrpc":"2.0","id":2,"result":{"size":3,"text":"FBS\n"}})");
}

// The client's settings give the base: initializationOptions at the start, and
// workspace/didChangeConfiguration later, which compiles the open documents again. A relative
// path is taken from the folder the server started in, null is that folder; settings that say
// nothing of the base change nothing, and a base that is no string is refused in the log.
TEST_F(Includes, AreReadFromTheBaseTheSettingsGive) {
  server_->send(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,)"
      R"("rootUri":null,"capabilities":{},"initializationOptions":{"irtl":{"baseDirectory":"src"}}}})");
  EXPECT_NE(server_->receive().find(R"("id":1,"result":{"capabilities")"), std::string::npos);
  open();
  // The base is the source's folder: no hints, the items are read, and the foot is not there.
  exchange(
      "",
      diagnostics(R"({"range":{"start":{"line":0,"character":19},"end":{"line":0,"character":34}},)"
                  R"("severity":2,"source":"irtlcheck",)"
                  R"("message":"cannot open include or copy file 'foot.txt'"})"));
  // "1 News", A, S.
  exchange(preview(2), R"({"jsonrpc":"2.0","id":2,"result":{"size":8,"text":"1 NewsAS\n"}})");

  exchange(configuration(R"({"irtl":{"baseDirectory":null}})"), diagnostics(kHints));
  server_->send(filledIn(configuration(R"({"irtl":{"baseDirectory":"@DIR@"}})")));  // the same
  server_->send(configuration(R"({"other":{"baseDirectory":"src"}})"));
  server_->send(configuration("null"));
  exchange(configuration(R"({"irtl":{"baseDirectory":7}})"),
           R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"type":2,)"
           R"("message":"irtl.baseDirectory is the path of a directory, not 7"}})");
  exchange(preview(3), R"({"jsonrpc":"2.0","id":3,"result":{"size":3,"text":"FBS\n"}})");

  // A base that is no directory is taken as stated, and the log says what is wrong with it.
  exchange(configuration(R"({"irtl":{"baseDirectory":"gone/"}})"),
           R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"type":2,)"
           R"("message":"irtl.baseDirectory @DIR@/gone: No such file or directory"}})");
  std::string published = server_->receive();
  EXPECT_NE(published.find(filledIn("reads @DIR@/gone/items.irt, which does not exist")),
            std::string::npos)
      << published;
  exchange(
      configuration(R"({"irtl":{"baseDirectory":"src"}})"),
      diagnostics(R"({"range":{"start":{"line":0,"character":19},"end":{"line":0,"character":34}},)"
                  R"("severity":2,"source":"irtlcheck",)"
                  R"("message":"cannot open include or copy file 'foot.txt'"})"));
}

// The include of a file found only beside the source offers to name it as irtc, run in the
// base, reads it: src/items.irt. With that name irtc reads it, and the hint says where irtc
// looks, since the source's folder holds no src/items.irt.
TEST_F(Includes, OfferToNameTheFileBesideTheSourceFromTheBase) {
  initialize();
  open();
  exchange("", diagnostics(kHints));
  const std::string main = uri("src/main.irt");
  exchange(
      R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"textDocument":)"
      R"({"uri":")" +
          main +
          R"("},"range":{"start":{"line":0,"character":2},"end":{"line":0,"character":2}},)"
          R"("context":{"diagnostics":[]}}})",
      R"({"jsonrpc":"2.0","id":2,"result":[{"title":"Change 'items.irt' to 'src/items.irt', )"
      R"(the file beside the source","kind":"quickfix","diagnostics":[{"range":{"start":)"
      R"({"line":0,"character":0},"end":{"line":0,"character":19}},"severity":4,)"
      R"("source":"irtlcheck","message":"'items.irt' is found beside the source, but irtc, run )"
      R"(in @DIR@, reads @DIR@/items.irt, which does not exist"}],"isPreferred":true,)"
      R"("edit":{"changes":{")" +
          main +
          R"(":[{"range":{"start":{"line":0,"character":9},"end":{"line":0,)"
          R"("character":18}},"newText":"src/items.irt"}]}}}]})");
  // Applied: the tokens stand at 0 to 23, 23 to 38 and 38 to 56.
  exchange(
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
          main +
          R"(","version":2},"contentChanges":[{"range":{"start":{"line":0,"character":9},)"
          R"("end":{"line":0,"character":18}},"text":"src/items.irt"}]}})",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":")" + main +
          R"(","version":2,"diagnostics":[)"
          R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":23}},)"
          R"("severity":4,"source":"irtlcheck","message":"irtc, run in @DIR@, reads )"
          R"(@DIR@/src/items.irt; there is no 'src/items.irt' beside the source"},)"
          R"({"range":{"start":{"line":0,"character":23},"end":{"line":0,"character":38}},)"
          R"("severity":4,"source":"irtlcheck","message":"irtc, run in @DIR@, reads )"
          R"(@DIR@/foot.txt; there is no 'foot.txt' beside the source"},)"
          R"({"range":{"start":{"line":0,"character":38},"end":{"line":0,"character":56}},)"
          R"("severity":4,"source":"irtlcheck","message":"'both.irt' beside the source differs )"
          R"(from @DIR@/both.irt, which irtc, run in @DIR@, reads"}]}})");
  // "1 News", F, B, S.
  exchange(preview(3), R"({"jsonrpc":"2.0","id":3,"result":{"size":9,"text":"1 NewsFBS\n"}})");
}

// From a base beside the source's folder the name goes up from the base: ../src/items.irt,
// which the system opens as the file beside the source; then the two agree, and no hint is
// left on it.
TEST_F(Includes, OfferToNameTheFileFromABaseBesideTheSourcesFolder) {
  ASSERT_EQ(mkdir(path("bbs").c_str(), 0755), 0);
  server_->send(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,)"
      R"("rootUri":null,"capabilities":{},"initializationOptions":{"irtl":{"baseDirectory":"bbs"}}}})");
  EXPECT_NE(server_->receive().find(R"("id":1,"result":{"capabilities")"), std::string::npos);
  open();
  server_->receive();  // the diagnostics
  const std::string main = uri("src/main.irt");
  std::string offered = filledIn(
      R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"textDocument":)"
      R"({"uri":")" +
      main +
      R"("},"range":{"start":{"line":0,"character":2},"end":{"line":0,"character":2}},)"
      R"("context":{"diagnostics":[]}}})");
  server_->send(offered);
  nlohmann::json reply = nlohmann::json::parse(server_->receive());
  ASSERT_EQ(reply["result"].size(), 1u) << reply.dump();
  EXPECT_EQ(reply["result"][0]["title"],
            "Change 'items.irt' to '../src/items.irt', the file beside the source");
  nlohmann::json edit = {
      {"range",
       {{"start", {{"line", 0}, {"character", 9}}}, {"end", {{"line", 0}, {"character", 18}}}}},
      {"newText", "../src/items.irt"}};
  EXPECT_EQ(reply["result"][0]["edit"]["changes"][main], nlohmann::json::array({edit}));
  server_->send(
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
      main +
      R"(","version":2},"contentChanges":[{"range":{"start":{"line":0,"character":9},)"
      R"("end":{"line":0,"character":18}},"text":"../src/items.irt"}]}})");
  std::string published = server_->receive();
  EXPECT_EQ(published.find("items.irt"), std::string::npos) << published;
}

// Messages that are not what they should be get the protocol's error replies, and the server
// goes on.
TEST_F(Session, BadMessagesGetErrorReplies) {
  expect(
      R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})",
      R"({"jsonrpc":"2.0","id":1,"error":{"code":-32002,"message":"the server is not initialized"}})");
  server_->sendRaw("Content-Length: 11\r\n\r\n{\"jsonrpc\":");
  expect(
      "",
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"the message is not JSON"}})");
  server_->sendRaw("Content-Type: text/plain\r\n\r\n");
  expect("", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,)"
             R"("message":"a message header without a usable Content-Length"}})");
  initialize();
  expect(
      R"({"jsonrpc":"2.0","id":3,"method":"irtl/unknown"})",
      R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"unknown method irtl/unknown"}})");
  expect(R"({"id":4,"method":"shutdown"})",
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32600,)"
         R"("message":"a message needs \"jsonrpc\": \"2.0\""}})");
  expect(
      "[1,2]",
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"a message is one JSON object"}})");
  expect(R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{"textDocument":)"
         R"({"uri":"file:///nowhere.irt"},"position":{"line":0,"character":0}}})",
         R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,)"
         R"("message":"the document is not open: file:///nowhere.irt"}})");
  expect(
      R"({"jsonrpc":"2.0","id":"six","method":"textDocument/hover","params":{"textDocument":{"uri":7}}})",
      R"({"jsonrpc":"2.0","id":"six","error":{"code":-32602,)"
      R"("message":"textDocument.uri and position are needed"}})");
  // Notifications get no reply, known or not.
  server_->send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":5}})");
  server_->send(R"({"jsonrpc":"2.0","method":"irtl/whatever"})");
  server_->send(
      R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"x"}}})");
  expect(
      R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{}})",
      R"({"jsonrpc":"2.0","id":7,"error":{"code":-32600,"message":"initialize was already received"}})");
  expect(R"({"jsonrpc":"2.0","id":8,"method":"shutdown"})",
         R"({"jsonrpc":"2.0","id":8,"result":null})");
  expect(R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{}})",
         R"({"jsonrpc":"2.0","id":9,"error":{"code":-32600,"message":"the server is shut down"}})");
  server_->send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_EQ(server_->finish(), 0);
}

// As clients in the field send them: shutdown and exit with "params": null.
TEST_F(Session, ShutdownAndExitWithNullParameters) {
  initialize();
  expect(R"({"jsonrpc":"2.0","id":2,"method":"shutdown","params":null})",
         R"({"jsonrpc":"2.0","id":2,"result":null})");
  server_->send(R"({"jsonrpc":"2.0","method":"exit","params":null})");
  EXPECT_EQ(server_->finish(), 0);
}

TEST_F(Session, ExitWithoutShutdownEndsWithOne) {
  initialize();
  server_->send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_EQ(server_->finish(), 1);
}

// A source that includes itself, a file that cannot be read, and an included file with a
// finding of its own, published for that file.
TEST_F(Session, FilesThatCannotBeIncluded) {
  const std::string source = "x[include self.irt]\n[copy sub][include bad.irt]\n";
  writeFile(path("self.irt"), source);
  writeFile(path("bad.irt"), "[7 cls]");
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  initialize();
  server_->send(filledIn(
      R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"@SELF@",)"
      R"("languageId":"irtl","version":1,"text":)" +
      nlohmann::json(source).dump() + "}}}"));
  exchange(
      "",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"@SELF@",)"
      R"("version":1,"diagnostics":[)"
      R"({"range":{"start":{"line":0,"character":1},"end":{"line":0,"character":19}},)"
      R"("severity":2,"source":"irtlcheck","message":"cannot open 'self.irt': it is already )"
      R"(open, in the chain of includes that leads here"},)"
      R"({"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":10}},)"
      R"("severity":2,"source":"irtlcheck","message":"cannot open include or copy file 'sub'"}]}})");
  exchange(
      "",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"@BAD@",)"
      R"("diagnostics":[{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":7}},)"
      R"("severity":2,"source":"irtlcheck","message":"unrecognised token [7 cls] (only the first )"
      R"~(word of a token may be a keyword)"}]}})~");
  exchange(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":)"
           R"({"uri":"@SELF@"},"position":{"line":1,"character":3}}})",
           R"({"jsonrpc":"2.0","id":2,"result":{"contents":{"kind":"plaintext","value":)"
           R"("copy sub\n@DIR@/sub: cannot be opened"},)"
           R"("range":{"start":{"line":1,"character":0},"end":{"line":1,"character":10}}}})");
  exchange(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/definition","params":{"textDocument":)"
           R"({"uri":"@SELF@"},"position":{"line":1,"character":7}}})",
           R"({"jsonrpc":"2.0","id":3,"result":null})");
  // The whole text replaced: both files' diagnostics are cleared.
  server_->send(filledIn(
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"@SELF@",)"
      R"("version":2},"contentChanges":[{"text":"x\n"}]}})"));
  exchange("", R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)"
               R"({"uri":"@SELF@","version":2,"diagnostics":[]}})");
  exchange("", R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)"
               R"({"uri":"@BAD@","diagnostics":[]}})");
  exchange(
      R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"@SELF@"}}})",
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)"
      R"({"uri":"@SELF@","diagnostics":[]}})");
  expect(R"({"jsonrpc":"2.0","id":4,"method":"shutdown"})",
         R"({"jsonrpc":"2.0","id":4,"result":null})");
  server_->send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_EQ(server_->finish(), 0);
  EXPECT_TRUE(server_->nothingMore());
}

}  // namespace
}  // namespace irtl::lsp
