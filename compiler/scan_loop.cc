#include "compiler/scan_loop.h"

#include "compiler/input_reader.h"
#include "compiler/output_writer.h"
#include "compiler/token_scanner.h"

namespace irtl {

namespace {
constexpr unsigned kLongestRun = 127;
}

void scanLoop(CompilerState& state) {
  // The pending run belongs to this invocation: an include runs the loop recursively.
  uint8_t runByte = 0;
  unsigned runCount = 0;
  for (;;) {
    int next = readByte(state);
    if (next == kEndOfInput) {
      if (runCount != 0) emitRun(state, runByte, runCount);
      break;
    }
    uint8_t byte = static_cast<uint8_t>(next);
    if (runCount != 0 && byte == runByte) {
      if (++runCount == kLongestRun) {
        emitRun(state, runByte, runCount);
        runCount = 0;
      }
      continue;
    }
    if (runCount != 0) {
      emitRun(state, runByte, runCount);
      runCount = 0;
    }
    if (byte == '[') {
      if (scanToken(state) == ScanResult::kInputEnded) break;
      continue;
    }
    runByte = byte;
    runCount = 1;
  }
  flushOutput(state, state.outputFill);
}

}  // namespace irtl
