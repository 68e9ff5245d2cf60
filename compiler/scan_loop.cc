#include "compiler/scan_loop.h"

#include "compiler/byte_search.h"
#include "compiler/input_reader.h"
#include "compiler/output_writer.h"
#include "compiler/token_scanner.h"

namespace irtl {

namespace {

constexpr unsigned kLongestRun = 127;

// Marks the input buffer as delivered up to `position`.
void consumeInput(CompilerState& state, size_t position) {
  state.inputPosition = static_cast<uint16_t>(position);
  if (position >= state.inputCount) state.inputCount = 0;
}

}  // namespace

// The text is handled a buffer at a time rather than a byte at a time: stretches without a "["
// and without four equal bytes in a row are copied as they stand (a run of up to three bytes
// goes out as those bytes), and only runs and tokens take the slow way. The pending run carries
// over from one buffer to the next.
void scanLoop(CompilerState& state) {
  // The pending run belongs to this invocation: an include runs the loop recursively.
  uint8_t runByte = 0;
  unsigned runCount = 0;
  for (;;) {
    if (state.inputCount == 0 && !refillInput(state)) {
      if (runCount != 0) emitRun(state, runByte, runCount);
      break;
    }
    const uint8_t* buffer = state.inputBuffer;
    const size_t end = state.inputCount;
    size_t at = state.inputPosition;

    if (runCount != 0) {
      size_t from = at;
      at = skipRun(buffer, at, end, runByte);
      // Every 127th equal byte closes a run at once; the next one starts a new run.
      size_t total = runCount + (at - from);
      for (; total >= kLongestRun; total -= kLongestRun) emitRun(state, runByte, kLongestRun);
      runCount = static_cast<unsigned>(total);
      if (at == end) {
        consumeInput(state, at);
        continue;
      }
      if (runCount != 0) emitRun(state, runByte, runCount);
      runCount = 0;
    }

    size_t start = at;
    // Runs that reach across the skipped stretch are at most three bytes long, so counting
    // equal bytes afresh from its end finds the same runs.
    at = skipPlainText(buffer, at, end);
    size_t runStart = at;
    while (at < end) {
      uint8_t byte = buffer[at];
      if (byte == '[') break;
      if (byte != buffer[runStart]) {
        runStart = at;
      } else if (at - runStart == 3) {
        break;  // four equal bytes: a run to compress
      }
      ++at;
    }
    emitBytes(state, buffer + start, runStart - start);
    if (at > runStart) {
      runByte = buffer[runStart];
      runCount = static_cast<unsigned>(at - runStart);
    }
    if (at == end || buffer[at] != '[') {
      consumeInput(state, at);
      continue;
    }
    if (runCount != 0) emitRun(state, runByte, runCount);
    runCount = 0;
    consumeInput(state, at + 1);
    if (scanToken(state) == ScanResult::kInputEnded) break;
  }
  flushOutput(state, state.outputFill);
}

}  // namespace irtl
