#include "compiler/scan_loop.h"

#include <cstring>

#include "compiler/byte_search.h"
#include "compiler/input_reader.h"
#include "compiler/output_writer.h"
#include "compiler/token_cache.h"
#include "compiler/token_scanner.h"
#include "language/display_format.h"

namespace irtl::compiler {

namespace {

// The output end of the scan loop. Its fill and byte counter live in registers while plain text
// is copied, and go back into the state record before anyone else emits. In the sizing pass
// nothing is written, so only the counter moves.
template <bool kSizing>
struct TextOutput {
  explicit TextOutput(CompilerState& s)
      : state(s), fill(s.outputFill), counted(s.outputByteCounter) {}

  void put(uint8_t byte) {
    ++counted;
    if constexpr (!kSizing) {
      state.outputBuffer[fill++] = byte;
      if (fill == kOutputBufferSize) spill();
    }
  }

  // `count` bytes of the input buffer (whose slack may be read past them).
  void putText(const uint8_t* bytes, size_t count) {
    if constexpr (!kSizing) {
      if (count <= 32 && fill + count < kOutputBufferSize) {
        // Two whole 16-byte copies; what lands past the count is overwritten or never written.
        uint8_t* to = state.outputBuffer + fill;
        std::memcpy(to, bytes, 16);
        std::memcpy(to + 16, bytes + 16, 16);
        fill += count;
        counted += count;
        return;
      }
    }
    putBytes(bytes, count);
  }

  void putBytes(const uint8_t* bytes, size_t count) {
    if constexpr (kSizing) {
      counted += count;
    } else if (fill + count < kOutputBufferSize) {
      std::memcpy(state.outputBuffer + fill, bytes, count);
      fill += count;
      counted += count;
    } else {
      sync();
      emitBytes(state, bytes, count);
      reload();
    }
  }

  // The bytes of a remembered token: at most kLongestCommand.
  void putCommand(const uint8_t (&bytes)[kLongestCommand], size_t count) {
    if (!kSizing && fill + kLongestCommand < kOutputBufferSize) {
      std::memcpy(state.outputBuffer + fill, bytes, kLongestCommand);
      fill += count;
      counted += count;
      return;
    }
    putBytes(bytes, count);
  }

  // A run of `count` (1 to 127) equal bytes, stored as the run emitter stores it
  // (format::runBytes).
  void putRun(uint8_t byte, unsigned count) {
    if constexpr (!kSizing) {
      if (fill + format::kLongestRunBytes < kOutputBufferSize) {
        uint8_t* to = state.outputBuffer + fill;
        size_t used;
        if (count < format::kShortestStoredRun) {
          // The bytes as they are, all three stored at once; those past the count are
          // overwritten or never written.
          to[0] = to[1] = to[2] = byte;
          used = count;
        } else {
          used = format::runBytes(byte, count, to);
        }
        fill += used;
        counted += used;
        return;
      }
    }
    uint8_t bytes[format::kLongestRunBytes];
    putBytes(bytes, format::runBytes(byte, count, bytes));
  }

  void sync() {
    state.outputFill = static_cast<uint16_t>(fill);
    state.outputByteCounter = counted;
  }
  void reload() {
    fill = state.outputFill;
    counted = state.outputByteCounter;
  }
  void spill() {
    sync();
    flushOutput(state, kOutputBufferSize);
    reload();
  }

  CompilerState& state;
  size_t fill;
  uint64_t counted;
};

// Marks the input buffer as delivered up to `position`.
void consumeInput(CompilerState& state, size_t position) {
  state.inputPosition = static_cast<uint16_t>(position);
  if (position >= state.inputCount) state.inputCount = 0;
}

// The remembered token whose text follows the "[" at buffer index `at`, when the buffer holds
// it whole.
RememberedToken rememberedTokenAt(const CompilerState& state, size_t at) {
  if (!state.rememberTokens || state.tokenCache == nullptr) return RememberedToken{};
  return findRememberedToken(*state.tokenCache, state.inputBuffer + at, state.inputCount - at,
                             kInputBufferSize + kBufferSlack - at);
}

// Whether the sizing pass may stop counting plain text. Its count serves only the label
// definitions: once it has reached the first position that five digits cannot hold, every
// later definition in this pass gets no value and the warning, whatever the exact count (the
// counter only grows, and at 64 bits it never wraps back). So from there on only what the
// pass does besides counting matters: tokens with their label events and warnings, directives
// with their opens and warnings, and every read with its failure. An observer that needs places
// is told the exact position of each definition, so it keeps the exact count.
bool mayStopCounting(const CompilerState& state, uint64_t counted) {
  return counted >= kFirstUnwritablePosition && !state.exactSizing && !state.tracksPlaces;
}

// The rest of the current file in the sizing pass, once counting has stopped: the reader goes
// through it a buffer at a time and only its tokens are handled, as in a counted pass. A
// remembered token has no effect there but its bytes, which nobody counts any more, so it is
// passed over like text.
void scanTokensOnly(CompilerState& state) {
  for (;;) {
    if (state.inputCount == 0 && !refillInput(state)) break;
    const uint8_t* buffer = state.inputBuffer;
    const size_t end = state.inputCount;
    size_t at = findBracket(buffer, state.inputPosition, end);
    // The buffer in one go while its tokens are remembered. The next "[" is looked for while
    // a token is still being looked up, since a remembered text seldom holds one: so the
    // lookups of one token and the next overlap.
    while (at != end) {
      size_t next = findBracket(buffer, at + 1, end);
      RememberedToken token = rememberedTokenAt(state, at + 1);
      if (token.length == 0) break;
      size_t after = at + 1 + token.length;
      at = next >= after ? next : findBracket(buffer, after, end);
    }
    if (at == end) {
      consumeInput(state, end);
      continue;
    }
    consumeInput(state, at + 1);
    if (scanToken(state) == ScanResult::kInputEnded) break;
  }
  flushOutput(state, state.outputFill);
}

// The text is handled a buffer at a time rather than a byte at a time: stretches without a "["
// and without four equal bytes in a row are copied as they stand (a run of up to three bytes
// goes out as those bytes), and only runs and tokens take the slow way. The pending run carries
// over from one buffer to the next.
template <bool kSizing>
void scanText(CompilerState& state) {
  TextOutput<kSizing> out(state);
  // The pending run belongs to this invocation: an include runs the loop recursively.
  uint8_t runByte = 0;
  unsigned runCount = 0;
  for (;;) {
    if (kSizing && mayStopCounting(state, out.counted)) {
      // Whatever run is pending no longer needs counting either.
      out.sync();
      scanTokensOnly(state);
      return;
    }
    if (state.inputCount == 0 && !refillInput(state)) {
      if (runCount != 0) out.putRun(runByte, runCount);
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
      for (; total >= format::kLongestRun; total -= format::kLongestRun) {
        out.putRun(runByte, format::kLongestRun);
      }
      runCount = static_cast<unsigned>(total);
      if (at == end) {
        consumeInput(state, at);
        continue;
      }
      if (runCount != 0) out.putRun(runByte, runCount);
      runCount = 0;
    }

    size_t start = at;
    // Runs that reach across the skipped stretch are at most three bytes long, so counting
    // equal bytes afresh from its end finds the same runs.
    at = skipPlainText(buffer, at, end);
    // Where four equal bytes start, the run is taken whole at once, and the text after it
    // follows in the same pass over the buffer.
    while (at + 3 < end && buffer[at] != '[' && buffer[at] == buffer[at + 1] &&
           buffer[at] == buffer[at + 2] && buffer[at] == buffer[at + 3]) {
      out.putText(buffer + start, at - start);
      uint8_t byte = buffer[at];
      size_t stop = skipRun(buffer, at + 4, end, byte);
      size_t total = stop - at;
      // Every 127th equal byte closes a run at once; the next one starts a new run.
      for (; total >= format::kLongestRun; total -= format::kLongestRun) {
        out.putRun(byte, format::kLongestRun);
      }
      start = at = stop;
      if (stop == end) {
        // The run may go on in the next buffer.
        runByte = byte;
        runCount = static_cast<unsigned>(total);
        break;
      }
      if (total != 0) out.putRun(byte, static_cast<unsigned>(total));
      at = skipPlainText(buffer, stop, end);
    }
    if (at == end && start == end) {
      consumeInput(state, end);
      continue;
    }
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
    out.putText(buffer + start, runStart - start);
    if (at > runStart) {
      runByte = buffer[runStart];
      runCount = static_cast<unsigned>(at - runStart);
    }
    if (at == end || buffer[at] != '[') {
      consumeInput(state, at);
      continue;
    }
    if (runCount != 0) out.putRun(runByte, runCount);
    runCount = 0;
    ++at;
    if (RememberedToken token = rememberedTokenAt(state, at); token.length != 0) {
      // Given again in one step, without leaving the loop.
      out.putCommand(token.output, token.outputLength);
      consumeInput(state, at + token.length);
      continue;
    }
    consumeInput(state, at);
    out.sync();
    ScanResult token = scanToken(state);
    out.reload();
    if (token == ScanResult::kInputEnded) break;
  }
  out.sync();
  flushOutput(state, state.outputFill);
}

}  // namespace

void scanLoop(CompilerState& state) {
  if (state.passFlag != 0) {
    scanText<true>(state);
  } else {
    scanText<false>(state);
  }
}

}  // namespace irtl::compiler
