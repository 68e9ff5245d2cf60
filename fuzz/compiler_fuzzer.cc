// The compiler core over in-memory files: a main source and up to three files it may include or
// copy (named a, b and c). Both passes must produce the same bytes and the same warnings, and
// with in-memory files every run must complete.
#include <cstdlib>

#include "fuzz/compile_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  std::vector<std::string> pieces = splitPieces(data, size, 4);
  MemoryPlatform platform;
  // Short reads put buffer ends anywhere in the text: runs and tokens must reach across them.
  platform.limitReadSize(1 + size % 97);
  platform.addFile("main", pieces[0]);
  const char* names[] = {"a", "b", "c"};
  for (size_t i = 1; i < pieces.size(); ++i) platform.addFile(names[i - 1], pieces[i]);

  // A file that includes itself twice would nest into an exponential tree of includes.
  platform.limitOpens(256);
  WatchedRun run = compileWatched(platform, "main out");
  if (run.exitCode != 0 || run.passDiagnostics.size() != 2) std::abort();
  if (platform.openHandleCount() != 0) std::abort();
  // Once the open limit bites, the two passes no longer see the same files.
  if (platform.openLimitReached()) return 0;
  const std::string& output = *platform.file("out");
  if (run.bytesCounted != 2 * output.size()) std::abort();
  // Positions beyond five digits are reported in the sizing pass alone.
  if (output.size() < 100000 && run.passDiagnostics[0] != run.passDiagnostics[1]) std::abort();

  // Tokens given again from memory must give exactly what scanning them again gives.
  MemoryPlatform again;
  again.limitReadSize(1 + size % 89);
  again.addFile("main", pieces[0]);
  for (size_t i = 1; i < pieces.size(); ++i) again.addFile(names[i - 1], pieces[i]);
  compileWatched(again, "main out", false);
  if (*again.file("out") != output || again.stderrBytes() != platform.stderrBytes()) std::abort();
  return 0;
}
