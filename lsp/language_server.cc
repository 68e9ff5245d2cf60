#include <string>
#include <string_view>

#include "lsp/file_uri.h"
#include "lsp/irtl-lsp.h"
#include "lsp/server.h"
#include "lsp/transport.h"
#include "platform/name_syntax.h"
#include "toolkit/arguments.h"
#include "toolkit/memory_guard.h"
#include "toolkit/program_files.h"
#include "toolkit/program_messages.h"

namespace irtl {

namespace {

constexpr std::string_view kHelp =
    "Usage: irtl-lsp [--all]\n"
    "A language server for IRTL sources: the editor starts it and speaks the\n"
    "Language Server Protocol with it over the standard input and output. It\n"
    "publishes irtlcheck's findings as the source is edited, and answers hover,\n"
    "completion, definition, references, symbols, quick fixes, renames, colours,\n"
    "semantic tokens, inlay hints and workspace symbols. Includes and copies are\n"
    "read as irtc reads them when it runs in the folder the server is started in,\n"
    "or in irtl.baseDirectory of the client's settings.\n"
    "  --all        also note labels that are defined and never referenced\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "Exit status: 0 exit after shutdown, 1 exit or the end of the input before\n"
    "shutdown (or a wrong command line), 2 the replies cannot be written, or memory\n"
    "ran out. An editor that closes the server's output ends it as the end of the\n"
    "input does.\n";

int serve(Platform& platform, const lsp::ServerOptions& options) {
  lsp::Server server;
  server.platform = &platform;
  server.options = options;
  // In the form of the documents' paths (on Windows "/" for the system's "\\").
  server.startDirectory = platform.currentDirectory();
  if (nameRootLength(server.startDirectory) != 0) {
    server.startDirectory = lsp::normalPath(server.startDirectory);
  }
  server.baseDirectory = server.startDirectory;
  lsp::MessageReader reader;
  reader.platform = &platform;
  std::string body;
  while (!server.exited && !server.writeFailed) {
    lsp::Frame frame = lsp::readMessage(reader, body);
    if (frame == lsp::Frame::kEnd) break;
    if (frame == lsp::Frame::kMessage) {
      lsp::takeMessage(server, body);
    } else {
      lsp::replyUnframed(server, frame);
    }
  }
  // An editor that has closed its end of the pipe has gone as one whose messages end does.
  if (server.writeFailed && server.writeFailure != kBrokenPipe) {
    toolkit::writeFailure(platform, "irtl-lsp", "write error on", toolkit::kStdoutLabel,
                          server.writeFailure);
    return kServerFailed;
  }
  return server.phase == lsp::Phase::kShutDown ? kServerDone : kServerNotShutDown;
}

int readCommandLine(Platform& platform, int argc, const char* const* argv) {
  static constexpr toolkit::KnownOption kOptions[] = {{"--all"}};
  lsp::ServerOptions options;
  toolkit::Request request;
  toolkit::readCommandLine(request, argc, argv, kOptions, [&](const toolkit::Argument& argument) {
    if (argument.kind == toolkit::ArgumentKind::kName) {
      return toolkit::refuse(request, "unexpected argument", argument.text);
    }
    options.reportAll = true;  // --all
    return true;
  });
  if (request.asked != toolkit::Asked::kRun) {
    return toolkit::answerRequest(platform, "irtl-lsp", kHelp, request, kServerFailed);
  }
  return serve(platform, options);
}

}  // namespace

int runLanguageServer(Platform& platform, int argc, const char* const* argv) {
  return toolkit::guardMemory([&] { return readCommandLine(platform, argc, argv); },
                              [&] {
                                toolkit::writeAll(platform, kStderrHandle,
                                                  "irtl-lsp: not enough memory\n");
                                return kServerFailed;
                              });
}

}  // namespace irtl
