#include "compiler/scan_loop.h"

#include <algorithm>
#include <cstring>

#include "compiler/byte_search.h"
#include "compiler/input_reader.h"
#include "compiler/output_writer.h"
#include "compiler/token_cache.h"
#include "compiler/token_places.h"
#include "compiler/token_scanner.h"
#include "language/display_format.h"

namespace irtl::compiler {

namespace {

// The output end of the scan loop. Its fill, the end of its block and the byte counter live in
// registers while plain text is copied, and go back into the state record before anyone else
// emits. In the sizing pass nothing is written, so only the counter moves.
template <bool kSizing>
struct TextOutput {
  explicit TextOutput(CompilerState& s)
      : state(s), fill(s.output.fill), blockEnd(s.output.blockEnd), counted(s.output.byteCounter) {}

  // `count` bytes of the input buffer (whose slack may be read past them).
  void putText(const uint8_t* bytes, size_t count) {
    if constexpr (!kSizing) {
      if (count <= 32 && fill + count < blockEnd) {
        // Two whole 16-byte copies; what lands past the count is overwritten or never written.
        uint8_t* to = state.output.buffer + fill;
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
    } else if (fill + count < blockEnd) {
      std::memcpy(state.output.buffer + fill, bytes, count);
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
    if (!kSizing && fill + kLongestCommand < blockEnd) {
      std::memcpy(state.output.buffer + fill, bytes, kLongestCommand);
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
      if (fill + format::kLongestRunBytes < blockEnd) {
        uint8_t* to = state.output.buffer + fill;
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

  // Of `total` equal bytes, the whole runs of kLongestRun: every 127th equal byte closes a run
  // at once, and the next one starts a new run. Returns what is left (0 to 126), for the caller
  // to put out or to keep pending.
  size_t putLongestRuns(uint8_t byte, size_t total) {
    for (; total >= format::kLongestRun; total -= format::kLongestRun) {
      putRun(byte, format::kLongestRun);
    }
    return total;
  }

  // Hands on the block once the window encoding has filled it to or past its end; what came
  // after its end starts the next block. Nothing else is done between the byte that filled the
  // block and its flush, so the writes are the same as with a flush at that byte.
  void spillOver() {
    if constexpr (!kSizing) {
      if (fill < blockEnd) return;
      const size_t over = fill - blockEnd;
      const size_t after = blockEnd;
      state.output.fill = static_cast<uint16_t>(blockEnd);
      state.output.byteCounter = counted - over;
      flushOutput(state);
      reload();
      // A block that was written leaves the buffer; one that was kept stays where it stands.
      if (fill != after) {
        std::memmove(state.output.buffer + fill, state.output.buffer + after, over);
      }
      fill += over;
      counted += over;
    }
  }

  void sync() {
    state.output.fill = static_cast<uint16_t>(fill);
    state.output.byteCounter = counted;
  }
  void reload() {
    fill = state.output.fill;
    blockEnd = state.output.blockEnd;
    counted = state.output.byteCounter;
  }

  CompilerState& state;
  size_t fill;
  size_t blockEnd;  // reaching it hands the block on
  uint64_t counted;
};

// The output end of the window encoding: the fill and the count in locals of their own, which
// the byte stores into the output buffer cannot be taken to change.
template <bool kSizing>
struct WindowOutput {
  // Text is put out a window at most at once.
  static constexpr size_t kTextCopy = kTextWindow;

  explicit WindowOutput(TextOutput<kSizing>& o)
      : out(o), to(o.state.output.buffer), fill(o.fill), counted(o.counted) {}
  ~WindowOutput() {
    out.fill = fill;
    out.counted = counted;
  }

  // Up to a window of bytes as they stand, in whole copies: the input's slack may be read
  // past them and the output's slack takes what lands past them.
  void text(const uint8_t* bytes, size_t count) {
    counted += count;
    if constexpr (!kSizing) {
      // Most stretches between runs are short.
      std::memcpy(to + fill, bytes, 16);
      std::memcpy(to + fill + 16, bytes + 16, 16);
      if (count > 32) {
        for (size_t block = 32; block < kTextCopy; block += 16) {
          std::memcpy(to + fill + block, bytes + block, 16);
        }
      }
      fill += count;
    }
  }

  // The repeat sequence of `count` (4 to kTextWindow) equal bytes, without a branch on 26
  // (stored as the byte and a run of 25).
  void run(uint8_t byte, size_t count) {
    const bool split = count == format::kNeverACount;
    const size_t used = format::kLongestRunBytes - 1 + split;
    counted += used;
    if constexpr (!kSizing) {
      const uint8_t lead = format::kRepeatLead;
      const uint8_t bytes[format::kLongestRunBytes] = {split ? byte : lead, split ? lead : byte,
                                                       split ? byte : static_cast<uint8_t>(count),
                                                       lead};
      std::memcpy(to + fill, bytes, sizeof bytes);
      fill += used;
    }
  }

  // Once a window's output has filled the block: the block handed on, the rest after it.
  void spillOver() {
    if (!kSizing && fill >= out.blockEnd) {
      out.fill = fill;
      out.counted = counted;
      out.spillOver();
      fill = out.fill;
    }
  }

  TextOutput<kSizing>& out;
  uint8_t* const to;
  size_t fill;
  uint64_t counted;
};

// What the window encoding needs before the end of the buffer: a window, and the next one with
// the byte after it.
constexpr size_t kWindowsReach = kTextWindow + kTextWindowReads;

// Encodes the text from `at`, which starts a stretch of equal bytes, a window of 64 bytes at a
// time while the next window lies whole before `end`: text without a "[" and without four equal
// bytes goes out as it stands, runs as their repeat sequences. The windows stand at fixed
// places from `at` on, and where the runs of one start and end follows from its masks and the
// next one's, so that no search waits for the run before it. Returns where it stopped, with
// everything before it put out: at a "[", at the start of a run of more than a window, or
// where less than the reach is left. No run goes on there from before: a stretch that a
// window's end cuts is put out as text only when it is shorter than a run, so whatever of it
// is left is text too, and well before `end`.
template <bool kSizing>
size_t encodeWindows(TextOutput<kSizing>& textOutput, const uint8_t* buffer, size_t at,
                     size_t end) {
  if (end - at < kWindowsReach + kTextWindow) return at;
  const uint8_t* text = buffer + at;
  TextWindow window = textWindowAt(text);
  // Text that a "[" ends within a window (between tokens that follow closely) takes the
  // shorter way. Marked as the rare case, the window loop below stays the straight path: it
  // runs slower without.
  if (window.brackets != 0) [[unlikely]] {
    return at;
  }
  WindowOutput<kSizing> out(textOutput);
  const size_t lastWindow = end - at - kWindowsReach;
  uint64_t before = 0;  // the window before: none, since a stretch starts at `at`
  size_t done = 0;      // bytes put out
  for (size_t base = 0; base <= lastWindow; base += kTextWindow) {
    const TextWindow next = textWindowAt(text + base + kTextWindow);
    const uint64_t equal = window.equalNext;
    // Four equal bytes from i on, where byte i does not continue the stretch before it.
    uint64_t runStarts = equal & (equal >> 1 | next.equalNext << 63) &
                         (equal >> 2 | next.equalNext << 62) & ~(equal << 1 | before >> 63);
    size_t upTo = base + kTextWindow;
    if (window.brackets != 0) {
      const size_t bracket = static_cast<size_t>(__builtin_ctzll(window.brackets));
      runStarts &= (uint64_t{1} << bracket) - 1;
      upTo = base + bracket;
    }
    while (runStarts != 0) {
      const size_t bit = static_cast<size_t>(__builtin_ctzll(runStarts));
      runStarts &= runStarts - 1;
      const size_t start = base + bit;
      // Bit k: bytes start + k and start + k + 1 are equal.
      const uint64_t same = equal >> bit | (next.equalNext << 1) << (63 - bit);
      out.text(text + done, start - done);
      done = start;
      if (same == ~uint64_t{0}) {
        // More than a window of equal bytes: the caller takes them whole.
        out.spillOver();
        return at + start;
      }
      const size_t count = static_cast<size_t>(__builtin_ctzll(~same)) + 1;
      out.run(text[start], count);
      done = start + count;
    }
    if (done < upTo) {
      out.text(text + done, upTo - done);
      done = upTo;
    }
    out.spillOver();
    if (window.brackets != 0) break;
    before = equal;
    window = next;
  }
  return at + done;
}

// Marks the input buffer as delivered up to `position`.
void consumeInput(CompilerState& state, size_t position) {
  state.input.position = static_cast<uint16_t>(position);
  if (position >= state.input.count) state.input.count = 0;
}

// A lookup reads kCachedTokenLimit bytes from `at`, which may stand at the very end of the
// buffer: the slack after it takes them.
static_assert(kBufferSlack >= kCachedTokenLimit);

// The store of remembered tokens that the scan loop takes tokens from; nullptr when none is.
const TokenCache* rememberedTokens(const CompilerState& state) {
  return state.rememberTokens ? state.tokenCache : nullptr;
}

// The remembered token whose text follows the "[" at index `at` of the `end` bytes of `buffer`,
// when they hold it whole.
RememberedToken rememberedTokenAt(const TokenCache* tokens, const uint8_t* buffer, size_t at,
                                  size_t end) {
  if (tokens == nullptr) return RememberedToken{};
  return findRememberedToken(*tokens, buffer + at, end - at);
}

// Where a stretch of remembered tokens ends: before plain text (which may hold a run), or right
// after the "[" of a token to be scanned.
struct TokensStop {
  size_t at;
  bool atToken;
};

// Puts out the `length` bytes of text at `text`, which stand between two tokens, as the scan
// loop puts them: as they stand, four or more equal bytes as their repeat sequence (a token
// ends any run before it, and the next one any run in the stretch). False, with nothing put out,
// when they are more than a short stretch.
template <bool kSizing>
bool putShortStretch(TextOutput<kSizing>& out, const uint8_t* text, size_t length) {
  if (length >= kShortStretch) return false;
  const uint32_t count = static_cast<uint32_t>(length);
  // Bit i: bytes i and i + 1 are equal, both inside the stretch (the byte after it is a "[").
  // No branch on the count: the lengths of the stretches that follow one another vary at random.
  const uint32_t equal = shortStretchAt(text).equalNext & (((uint32_t{1} << count) - 1) >> 1);
  uint32_t runStarts = equal & equal >> 1 & equal >> 2 & ~(equal << 1);
  // Positions in the stretch, below 32.
  uint32_t done = 0;
  while (runStarts != 0) {
    const uint32_t start = static_cast<uint32_t>(__builtin_ctz(runStarts));
    runStarts &= runStarts - 1;
    out.putText(text + done, start - done);
    const uint32_t run = static_cast<uint32_t>(__builtin_ctz(~(equal >> start))) + 1;
    out.putRun(text[start], run);
    done = start + run;
  }
  out.putText(text + done, count - done);
  return true;
}

// Where the next "[" stands after the text of `length` bytes at `at` whose marks are `marks`:
// among the marks when it is there, else found further on (`end` when there is none).
inline size_t nextOpener(const uint8_t* buffer, size_t at, size_t end, const TokenMarks& marks,
                         size_t length) {
  const uint32_t later = length < kShortText ? marks.openers >> length : 0;
  if (later != 0) return at + length + static_cast<size_t>(__builtin_ctz(later));
  return at + kShortText < end ? findBracket(buffer, at + kShortText, end) : end;
}

// Puts out the remembered token `token`, whose text stands at `at` (after its "["), and the
// remembered tokens that follow it with no more than a short stretch of text between them (a
// colour change every few bytes of converted art; commands and numbers that follow each other).
// A loop of its own, with the output's fill and counter in its own locals, so that the scan
// loop around it keeps its registers for plain text.
template <bool kSizing>
[[gnu::noinline]] TokensStop putRememberedTokens(TextOutput<kSizing>& textOutput,
                                                 const TokenCache& tokens, const uint8_t* buffer,
                                                 size_t at, size_t end, RememberedToken token) {
  TextOutput<kSizing> out(textOutput);
  TokenMarks marks = tokenMarksAt(buffer + at);
  TokensStop stop;
  for (;;) {
    out.putCommand(token.output, token.outputLength);
    const size_t after = at + token.length;
    const size_t next = nextOpener(buffer, at, end, marks, token.length);
    if (next >= end || !putShortStretch(out, buffer + after, next - after)) {
      stop = {after, false};
      break;
    }
    at = next + 1;
    marks = tokenMarksAt(buffer + at);
    const size_t length = closedLength(marks, end - at);
    token = length != 0 ? rememberedTokenOf(tokens, buffer + at, length) : RememberedToken{};
    if (token.length == 0) {
      stop = {at, true};
      break;
    }
  }
  textOutput.fill = out.fill;
  textOutput.blockEnd = out.blockEnd;
  textOutput.counted = out.counted;
  return stop;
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
  const TokenCache* tokens = rememberedTokens(state);
  for (;;) {
    if (state.input.count == 0 && !refillInput(state)) break;
    const uint8_t* buffer = state.input.buffer;
    const size_t end = state.input.count;
    size_t at = findNextBracket(buffer, state.input.position, end);
    // The buffer in one go while its tokens are remembered. The end of a token's text and the
    // next "[" are found in the same bytes, most often without a loop: so the lookups of one
    // token and the next overlap.
    while (at != end && tokens != nullptr) {
      const TokenMarks marks = tokenMarksAt(buffer + at + 1);
      const size_t length = closedLength(marks, end - at - 1);
      if (length == 0 || rememberedTokenOf(*tokens, buffer + at + 1, length).length == 0) break;
      at = std::min(nextOpener(buffer, at + 1, end, marks, length), end);
    }
    if (at == end) {
      consumeInput(state, end);
      continue;
    }
    consumeInput(state, at + 1);
    if (scanToken(state) == ScanResult::kInputEnded) break;
  }
  flushOutput(state);
}

// The text is handled a buffer at a time rather than a byte at a time: stretches without a "["
// and without four equal bytes in a row are copied as they stand (a run of up to three bytes
// goes out as those bytes), and only runs and tokens take the slow way. The pending run carries
// over from one buffer to the next.
template <bool kSizing>
void scanText(CompilerState& state) {
  TextOutput<kSizing> out(state);
  // Taken again at each buffer: an observer may stop being told of every token.
  const TokenCache* tokens = rememberedTokens(state);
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
    if (state.input.count == 0) [[unlikely]] {
      // An observer told of every token is asked first whether it still needs them, so that
      // what it no longer needs is not followed in the bytes read. One that stopped being told
      // of them here, or at a token since the last buffer, has its tokens given from memory.
      if (state.tellsTokens) stillTellsTokens(state, out.counted);
      tokens = rememberedTokens(state);
      if (!refillInput(state)) {
        if (runCount != 0) out.putRun(runByte, runCount);
        break;
      }
    }
    const uint8_t* buffer = state.input.buffer;
    const size_t end = state.input.count;
    size_t at = state.input.position;

    if (runCount != 0) {
      size_t from = at;
      at = skipRun(buffer, at, end, runByte);
      runCount = static_cast<unsigned>(out.putLongestRuns(runByte, runCount + (at - from)));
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
      size_t total = out.putLongestRuns(byte, stop - at);
      start = at = stop;
      if (stop == end) {
        // The run may go on in the next buffer.
        runByte = byte;
        runCount = static_cast<unsigned>(total);
        break;
      }
      if (total != 0) out.putRun(byte, static_cast<unsigned>(total));
      start = at = encodeWindows(out, buffer, stop, end);
      at = skipPlainText(buffer, at, end);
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
    if (RememberedToken token = rememberedTokenAt(tokens, buffer, at, end); token.length != 0) {
      // Given again in one step, without leaving the loop, with the remembered tokens that
      // follow closely.
      const TokensStop stop = putRememberedTokens(out, *tokens, buffer, at, end, token);
      if (!stop.atToken) {
        consumeInput(state, stop.at);
        continue;
      }
      at = stop.at;
    }
    consumeInput(state, at);
    out.sync();
    ScanResult token = scanToken(state);
    out.reload();
    if (token == ScanResult::kInputEnded) break;
  }
  out.sync();
  flushOutput(state);
}

}  // namespace

void scanLoop(CompilerState& state) {
  if (state.sizingPass) {
    scanText<true>(state);
  } else {
    scanText<false>(state);
    // The end of the main input ends the pass: what was gathered of the output goes out.
    if (state.includeDepth == 0) writeGatheredOutput(state);
  }
}

}  // namespace irtl::compiler
