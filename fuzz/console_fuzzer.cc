// Console input against file input: for a source without labels or directives, one console
// pass gives the same output and the same warnings as a two-pass file run.
#include <cstdlib>

#include "fuzz/compile_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  std::string source(reinterpret_cast<const char*>(data), size);

  MemoryPlatform fromFile;
  fromFile.addFile("main", source);
  WatchedRun fileRun = compileWatched(fromFile, "main out");
  if (fileRun.exitCode != 0) std::abort();
  if (fileRun.usedLabels || fromFile.openLog().size() != 1) return 0;

  MemoryPlatform fromConsole;
  fromConsole.setStdin(source);
  WatchedRun consoleRun = compileWatched(fromConsole, "con out");
  if (consoleRun.exitCode != 0 || consoleRun.passDiagnostics.size() != 1) std::abort();
  if (*fromConsole.file("out") != *fromFile.file("out")) std::abort();
  if (consoleRun.passDiagnostics[0] != fileRun.passDiagnostics[1]) std::abort();
  return 0;
}
