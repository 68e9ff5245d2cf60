#include "compiler/output_writer.h"

#include <algorithm>
#include <cstring>

#include "compiler/irtc.h"
#include "compiler/messages.h"
#include "language/display_format.h"

namespace irtl::compiler {

namespace {

// The next block starts at `start`.
void startBlock(OutputState& output, uint16_t start) {
  output.blockStart = start;
  output.blockEnd = static_cast<uint16_t>(start + kOutputBufferSize);
}

// Writes the first `blocks` gathered blocks from `from` on, which one of them starts at, each
// with a write of its own: block-by-block writing going on from where a write was cut short.
void writeEachBlock(CompilerState& state, size_t from, size_t blocks) {
  const OutputState& output = state.output;
  for (size_t block = 0; block < blocks && !state.failed(); ++block) {
    const size_t end = output.gatheredEnds[block];
    if (end <= from) continue;
    checkOutputWrite(state,
                     state.platform.write(state.outputFile.get(), output.buffer + from, end - from),
                     end - from);
    from = end;
  }
}

}  // namespace

void chooseOutputWrites(CompilerState& state, bool writesUnseen) {
  state.output.gathers =
      writesUnseen && state.outputNamed && state.twoPassRun && state.observer == nullptr;
}

void writeGatheredOutput(CompilerState& state) {
  OutputState& output = state.output;
  const size_t blocks = output.gathered;
  if (blocks == 0 || state.failed()) return;
  // Whatever the write gives, these blocks are done with: a failure ends the run.
  output.gathered = 0;
  const size_t end = output.gatheredEnds[blocks - 1];
  WriteResult result = state.platform.write(state.outputFile.get(), output.buffer, end);
  if (!result.failed && result.count < end) {
    // The blocks before the medium filled up would have gone out whole, and the one it cut
    // short would have been "Disk full" all the same. But where it took exactly the blocks
    // before one, that block's own write decides: at a file-size limit it raises the signal.
    const uint16_t* ends = output.gatheredEnds;
    if (result.count == 0 || std::find(ends, ends + blocks, result.count) != ends + blocks) {
      writeEachBlock(state, result.count, blocks);
    } else {
      fatalError(state, kExitDiskFull);
    }
  } else {
    checkOutputWrite(state, result, end);
  }
  if (state.failed()) return;
  // The block being filled moves to the front.
  const size_t pending = output.fill - end;
  std::memmove(output.buffer, output.buffer + end, pending);
  output.fill = static_cast<uint16_t>(pending);
  startBlock(output, 0);
}

void flushOutput(CompilerState& state) {
  OutputState& output = state.output;
  if (state.sizingPass || state.failed()) {
    output.fill = 0;
    return;
  }
  const size_t count = output.fill - output.blockStart;
  if (count == 0) return;
  if (state.toSink) {
    // A library compile's sink takes each block as it comes; it is never gathered.
    output.fill = 0;
    state.displayBytes += count;
    if (state.display != nullptr) state.display->take(output.buffer, count);
    return;
  }
  if (!output.gathers) {
    // One write per block: a write cut short is a full medium, never tried again, on a named
    // output and on the standard output alike.
    output.fill = 0;
    checkOutputWrite(state, state.platform.write(state.outputFile.get(), output.buffer, count),
                     count);
    return;
  }
  output.gatheredEnds[output.gathered++] = output.fill;
  if (output.fill + kOutputBufferSize > kGatheredOutputSize ||
      output.gathered == kMostGatheredBlocks) {
    writeGatheredOutput(state);
  } else {
    startBlock(output, output.fill);
  }
}

void dropOutput(CompilerState& state) {
  state.output.fill = 0;
  state.output.gathered = 0;
  startBlock(state.output, 0);
}

void emitBytes(CompilerState& state, const uint8_t* bytes, size_t count) {
  state.output.byteCounter += count;
  // The sizing pass writes nothing, so its buffer needs no content.
  if (state.sizingPass) return;
  while (count != 0) {
    size_t take = std::min<size_t>(count, state.output.blockEnd - state.output.fill);
    std::memcpy(state.output.buffer + state.output.fill, bytes, take);
    state.output.fill = static_cast<uint16_t>(state.output.fill + take);
    bytes += take;
    count -= take;
    if (state.output.fill == state.output.blockEnd) flushOutput(state);
  }
}

void emitRun(CompilerState& state, uint8_t byte, unsigned count) {
  uint8_t bytes[format::kLongestRunBytes];
  emitBytes(state, bytes, format::runBytes(byte, count, bytes));
}

}  // namespace irtl::compiler
