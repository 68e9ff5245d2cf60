// Console input against file input: for a source without labels or directives, one console
// pass gives the same output and the same warnings as a two-pass file run. A source without any
// token must also give exactly what a byte-by-byte model of the run encoding gives, and so must
// the pieces of a source between empty tokens.
#include <cstdlib>

#include "fuzz/compile_watch.h"
#include "testkit/stored_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  using namespace irtl::compiler;
  using testkit::storedText;
  std::string source(reinterpret_cast<const char*>(data), size);

  // Short reads put buffer ends anywhere in the text: runs and tokens must reach across them.
  // Some inputs are read whole, so that long runs and many tokens stand in one buffer.
  size_t readSize = size % 4 == 0 ? 0 : 1 + size % 61;
  MemoryPlatform fromFile;
  fromFile.limitReadSize(readSize);
  fromFile.addFile("main", source);
  WatchedRun fileRun = compileWatched(fromFile, namedSource("main"));
  if (fileRun.exitCode != 0) std::abort();
  if (source.find('[') == std::string::npos && fileRun.display != storedText(source)) {
    std::abort();
  }
  // Each "[" made an empty token, which gives nothing and only ends the text around it: the
  // pieces between them must give what the model gives, wherever the tokens stand.
  std::string split;
  std::string expected;
  size_t from = 0;
  for (size_t bracket; (bracket = source.find('[', from)) != std::string::npos;
       from = bracket + 1) {
    split += source.substr(from, bracket - from) + "[]";
    expected += storedText(source.substr(from, bracket - from));
  }
  split += source.substr(from);
  expected += storedText(source.substr(from));
  MemoryPlatform withTokens;
  withTokens.limitReadSize(readSize);
  withTokens.addFile("main", split);
  WatchedRun tokenRun = compileWatched(withTokens, namedSource("main"));
  if (tokenRun.exitCode != 0 || tokenRun.display != expected) std::abort();
  if (fileRun.usedLabels || fromFile.openLog().size() != 1) return 0;

  MemoryPlatform fromConsole;
  fromConsole.limitReadSize(readSize == 0 ? 0 : readSize + 1);
  fromConsole.setStdin(source);
  CompileSource console = namedSource("con");
  console.kind = SourceKind::kConsole;
  WatchedRun consoleRun = compileWatched(fromConsole, console);
  if (consoleRun.exitCode != 0 || consoleRun.passDiagnostics.size() != 1) std::abort();
  if (consoleRun.display != fileRun.display) std::abort();
  if (consoleRun.passDiagnostics[0] != fileRun.passDiagnostics[1]) std::abort();
  return 0;
}
