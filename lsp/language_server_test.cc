// The whole server over the in-memory platform: the frames of the protocol however the input
// comes, the command line, and the faults of its streams.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "lsp/irtl-lsp.h"
#include "platform/forwarding_platform.h"
#include "testkit/checks.h"

namespace irtl {
namespace {

std::string frame(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string errorReply(int code, std::string_view message) {
  return frame(R"({"jsonrpc":"2.0","id":null,"error":{"code":)" + std::to_string(code) +
               R"(,"message":")" + std::string(message) + R"("}})");
}

const std::string kNotObject = errorReply(-32600, "a message is one JSON object");
const std::string kNoLength =
    errorReply(-32700, "a message header without a usable Content-Length");

int serve(MemoryPlatform& platform, std::string input) {
  platform.setStdin(std::move(input));
  return testkit::runWith(platform, runLanguageServer, {"irtl-lsp"});
}

struct FrameCase {
  const char* name;
  std::string input;
  std::string output;
};

class Frames : public ::testing::TestWithParam<FrameCase> {};

// Whether the input comes a byte at a time or in one piece, the same replies come.
TEST_P(Frames, GiveTheSameRepliesHoweverTheInputIsCut) {
  for (size_t piece : {size_t{1}, size_t{7}, size_t{65536}}) {
    MemoryPlatform platform;
    platform.limitReadSize(piece);
    EXPECT_EQ(serve(platform, GetParam().input), kServerNotShutDown);
    EXPECT_EQ(platform.stdoutBytes(), GetParam().output) << "read " << piece << " at a time";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Frames,
    ::testing::Values(
        FrameCase{"fields_in_any_case_and_order",
                  "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
                  "content-LENGTH:  2 \r\n\r\n[]",
                  kNotObject},
        FrameCase{"bare_line_feeds", "Content-Length: 2\n\n[]", kNotObject},
        FrameCase{"empty_lines_between_messages",
                  "\r\n\r\nContent-Length: 2\r\n\r\n[]\r\nContent-Length: 2\r\n\r\n[]",
                  kNotObject + kNotObject},
        FrameCase{"length_not_a_number", "Content-Length: 2x\r\n\r\n", kNoLength},
        FrameCase{"length_given_twice", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n",
                  kNoLength},
        FrameCase{"no_length", "Content-Type: x\r\n\r\n", kNoLength},
        FrameCase{"line_that_is_no_field", "Content-Length: 2\r\nhello\r\n\r\n[]", kNoLength},
        FrameCase{"header_line_too_long", std::string(9000, 'x') + "\r\n\r\n" + frame("[]"),
                  kNoLength + kNotObject},
        FrameCase{"body_over_64_MiB_cut_short_by_the_end", "Content-Length: 99999999999\r\n\r\n{}",
                  ""},
        FrameCase{"body_cut_short_by_the_end", "Content-Length: 10\r\n\r\n{}", ""}),
    testkit::NameOfCase());

const std::string kInitialize =
    frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
const std::string kShutdown = frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const std::string kExit = frame(R"({"jsonrpc":"2.0","method":"exit"})");

TEST(LanguageServer, EndsWithTheCodeOfHowItWasLeft) {
  MemoryPlatform platform;
  EXPECT_EQ(serve(platform, kInitialize + kShutdown + kExit + kInitialize), kServerDone);
  MemoryPlatform endAfterShutdown;
  EXPECT_EQ(serve(endAfterShutdown, kInitialize + kShutdown), kServerDone);
  MemoryPlatform exitFirst;
  EXPECT_EQ(serve(exitFirst, kExit), kServerNotShutDown);
  EXPECT_EQ(exitFirst.stdoutBytes(), "");
}

// shutdown and exit take no parameters: left out, null and {} are the same to them. Whatever the
// form, shutdown is answered with a null result and exit ends the server at once (the
// initialize after it is never read), with 0 after shutdown and 1 before it.
TEST(LanguageServer, ShutdownAndExitTakeNoParametersInAnyForm) {
  const std::string forms[] = {"", R"(,"params":null)", R"(,"params":{})"};
  const std::string shutdownReply = frame(R"({"jsonrpc":"2.0","id":2,"result":null})");
  for (const std::string& shutdownForm : forms) {
    for (const std::string& exitForm : forms) {
      SCOPED_TRACE("shutdown" + shutdownForm + ", exit" + exitForm);
      std::string shutdown =
          frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown")" + shutdownForm + "}");
      std::string exit = frame(R"({"jsonrpc":"2.0","method":"exit")" + exitForm + "}");
      MemoryPlatform platform;
      EXPECT_EQ(serve(platform, kInitialize + shutdown + exit + kInitialize), kServerDone);
      EXPECT_TRUE(platform.stdoutBytes().ends_with("}}" + shutdownReply)) << platform.stdoutBytes();
      MemoryPlatform exitFirst;
      EXPECT_EQ(serve(exitFirst, exit + kInitialize), kServerNotShutDown);
      EXPECT_EQ(exitFirst.stdoutBytes(), "");
    }
  }
  // Other methods keep their rule: params are an object or an array.
  MemoryPlatform hover;
  serve(hover,
        kInitialize +
            frame(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":null})"));
  EXPECT_TRUE(
      hover.stdoutBytes().ends_with(frame(R"({"jsonrpc":"2.0","id":3,"error":{"code":-32600,)"
                                          R"("message":"params are an object or an array"}})")))
      << hover.stdoutBytes();
}

// A reply that cannot be written ends the server with the system's reason; an editor that has
// closed its end of the pipe has gone, as one whose messages end does, and is told nothing.
TEST(LanguageServer, StopsWhenNobodyReadsItsReplies) {
  MemoryPlatform platform;
  platform.failWrite(MemoryPlatform::kStdoutName, 0, true);
  EXPECT_EQ(serve(platform, kInitialize + kShutdown + kExit), kServerFailed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtl-lsp: write error on standard output: Input/output error\n");
  MemoryPlatform gone;
  gone.failWrite(MemoryPlatform::kStdoutName, 0, true, EPIPE);
  EXPECT_EQ(serve(gone, kInitialize + kShutdown + kExit), kServerNotShutDown);
  EXPECT_EQ(gone.stderrBytes(), "");
}

TEST(LanguageServer, TakesAReadErrorAsTheEndOfItsInput) {
  MemoryPlatform platform;
  platform.limitReadSize(kInitialize.size());
  platform.failRead(MemoryPlatform::kStdinName, kInitialize.size());
  EXPECT_EQ(serve(platform, kInitialize + kShutdown + kExit), kServerNotShutDown);
  EXPECT_NE(platform.stdoutBytes().find(R"("id":1,"result")"), std::string::npos);
  EXPECT_EQ(platform.stdoutBytes().find(R"("id":2)"), std::string::npos);
}

// A document that is no file on the disk compiles all the same; its includes would be taken
// from the current directory.
TEST(LanguageServer, ChecksADocumentThatIsNoFile) {
  MemoryPlatform platform;
  serve(
      platform,
      kInitialize +
          frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                R"({"uri":"untitled:Untitled-1","languageId":"irtl","version":3,"text":"[x]"}}})"));
  std::string published =
      frame(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)"
            R"({"uri":"untitled:Untitled-1","version":3,"diagnostics":[{"range":{"start":)"
            R"({"line":0,"character":1},"end":{"line":0,"character":2}},"severity":2,)"
            R"("source":"irtlcheck","message":"reference to label 'x', which is never defined: )"
            R"(it writes ?????"}]}})");
  EXPECT_TRUE(platform.stdoutBytes().ends_with(published)) << platform.stdoutBytes();
}

// The requests of the editing helpers, with parameters that name no open document or no place,
// get InvalidParams with what they lack, and the server goes on; a workspace symbol query may
// be left out.
TEST(LanguageServer, HelpersTellWhatTheirParametersLack) {
  struct Asked {
    const char* method;
    const char* params;
    const char* reply;
  };
  const Asked asked[] = {
      {"textDocument/codeAction", R"({})",
       R"("error":{"code":-32602,"message":"no textDocument.uri"})"},
      {"textDocument/codeAction", R"({"textDocument":{"uri":"untitled:a"}})",
       R"("error":{"code":-32602,"message":"textDocument.uri and range are needed"})"},
      {"textDocument/prepareRename", R"({"textDocument":{"uri":"untitled:a"}})",
       R"("error":{"code":-32602,"message":"textDocument.uri and position are needed"})"},
      {"textDocument/rename",
       R"({"textDocument":{"uri":"untitled:a"},"position":{"line":0,"character":1}})",
       R"("error":{"code":-32602,"message":"textDocument.uri, position and newName are needed"})"},
      {"textDocument/rename",
       R"({"textDocument":{"uri":"untitled:b"},"position":{"line":0,"character":1},"newName":"x"})",
       R"("error":{"code":-32602,"message":"the document is not open: untitled:b"})"},
      {"textDocument/documentColor", R"({"textDocument":{"uri":"untitled:b"}})",
       R"("error":{"code":-32602,"message":"the document is not open: untitled:b"})"},
      {"textDocument/colorPresentation", R"({"textDocument":{"uri":"untitled:a"},"color":{}})",
       R"("error":{"code":-32602,"message":"textDocument.uri, color and range are needed"})"},
      {"textDocument/semanticTokens/full", R"({})",
       R"("error":{"code":-32602,"message":"no textDocument.uri"})"},
      {"textDocument/semanticTokens/range", R"({"textDocument":{"uri":"untitled:a"}})",
       R"("error":{"code":-32602,"message":"textDocument.uri and range are needed"})"},
      {"textDocument/inlayHint", R"({"textDocument":{"uri":"untitled:a"},"range":{"start":{}}})",
       R"("error":{"code":-32602,"message":"textDocument.uri and range are needed"})"},
      {"workspace/symbol", R"({})",
       R"("result":[{"name":"x","kind":14,"location":{"uri":"untitled:a","range":{"start":)"
       R"({"line":0,"character":2},"end":{"line":0,"character":3}}}}])"},
  };
  std::string input =
      kInitialize +
      frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
            R"({"uri":"untitled:a","languageId":"irtl","version":1,"text":"[/x]"}}})");
  std::string expected;
  int id = 10;
  for (const Asked& each : asked) {
    std::string number = std::to_string(id++);
    input += frame(R"({"jsonrpc":"2.0","id":)" + number + R"(,"method":")" + each.method +
                   R"(","params":)" + each.params + "}");
    expected += frame(R"({"jsonrpc":"2.0","id":)" + number + "," + each.reply + "}");
  }
  MemoryPlatform platform;
  serve(platform, input + kShutdown + kExit);
  EXPECT_TRUE(platform.stdoutBytes().ends_with(expected +
                                               frame(R"({"jsonrpc":"2.0","id":2,"result":null})")))
      << platform.stdoutBytes();
}

// Label memory that cannot be had is irtlcheck's error, at the first label.
TEST(LanguageServer, LabelMemoryThatRunsOutIsAnError) {
  MemoryPlatform platform;
  platform.failAllocationsAfter(0);
  serve(platform,
        kInitialize +
            frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                  R"({"uri":"untitled:b","languageId":"irtl","version":1,"text":"ab[/x]"}}})"));
  std::string published =
      frame(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)"
            R"({"uri":"untitled:b","version":1,"diagnostics":[{"range":{"start":)"
            R"({"line":0,"character":2},"end":{"line":0,"character":6}},"severity":1,)"
            R"("source":"irtlcheck","message":"not enough memory to process all labels"}]}})");
  EXPECT_TRUE(platform.stdoutBytes().ends_with(published)) << platform.stdoutBytes();
}

// Memory that runs out while an include is read ends the compile where it stands, with the
// include open; the server, which goes on, closes it.
TEST(LanguageServer, ClosesTheFilesACompileLeftOpenWhenMemoryRanOut) {
  class ExhaustedInFiles final : public ForwardingPlatform {
   public:
    using ForwardingPlatform::ForwardingPlatform;
    ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
      if (handle > kStderrHandle) throw std::bad_alloc();
      return ForwardingPlatform::read(handle, buffer, size);
    }
  };
  MemoryPlatform platform;
  platform.addDirectory("/w");
  platform.addFile("/w/inc.irt", "x");
  platform.setCurrentDirectory("/w");  // where the server was started, whose includes it reads
  platform.setStdin(
      kInitialize +
      frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
            R"({"uri":"file:///w/a.irt","languageId":"irtl","version":1,)"
            R"("text":"[include inc.irt]"}}})"));
  ExhaustedInFiles exhausted(platform);
  const char* argv[] = {"irtl-lsp", nullptr};
  runLanguageServer(exhausted, 1, argv);
  EXPECT_NE(platform.stdoutBytes().find("not enough memory for a message"), std::string::npos)
      << platform.stdoutBytes();
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

TEST(LanguageServer, CommandLine) {
  MemoryPlatform version;
  EXPECT_EQ(testkit::runWith(version, runLanguageServer, {"irtl-lsp", "--version"}), kServerDone);
  EXPECT_EQ(version.stdoutBytes(), "irtl-lsp (IRTL tools) 1.0.0\n");
  MemoryPlatform help;
  EXPECT_EQ(testkit::runWith(help, runLanguageServer, {"irtl-lsp", "--help"}), kServerDone);
  EXPECT_TRUE(help.stdoutBytes().starts_with("Usage: irtl-lsp [--all]\n"));
  MemoryPlatform wrong;
  EXPECT_EQ(testkit::runWith(wrong, runLanguageServer, {"irtl-lsp", "--bogus"}),
            kServerNotShutDown);
  EXPECT_EQ(wrong.stderrBytes(),
            "irtl-lsp: unknown option --bogus\nTry 'irtl-lsp --help' for more information.\n");
  EXPECT_EQ(wrong.stdoutBytes(), "");
}

}  // namespace
}  // namespace irtl
