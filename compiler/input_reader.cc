#include "compiler/input_reader.h"

#include <algorithm>
#include <cstring>

#include "compiler/irtc.h"
#include "compiler/messages.h"
#include "compiler/source_tracking.h"

namespace irtl::compiler {

namespace {

// A read of the main input that the caller holds: a buffer's worth of its bytes at a time.
ReadResult readHeld(ReaderState& input) {
  size_t count = std::min(kInputBufferSize, input.held.size() - input.heldRead);
  if (count != 0) std::memcpy(input.buffer, input.held.data() + input.heldRead, count);
  input.heldRead += count;
  return {count, false};
}

}  // namespace

bool refillInput(CompilerState& state) {
  if (state.failed()) return false;
  if (state.tracksPlaces) leaveBuffer(state);
  ReaderState& input = state.input;
  if (input.atEnd) {
    ++input.fills;
    return false;
  }
  ReadResult result = state.inputHandle == kHeldSourceHandle
                          ? readHeld(input)
                          : state.platform.read(state.inputHandle, input.buffer, kInputBufferSize);
  if (result.failed) {
    // A failed read is never taken for the end of the input: that would report a truncated
    // output as a completed compilation.
    state.failureReason = result.reason;
    fatalError(state, kExitReadError);
    return false;
  }
  ++input.fills;
  // Scans read whole blocks past the last byte; what they find there counts for nothing, but
  // it is never memory that nothing has written.
  std::memset(input.buffer + result.count, 0, kBufferSlack);
  if (result.count == 0) return false;
  if (input.unread != kSizeUnknown) {
    if (result.count <= input.unread) {
      input.unread -= result.count;
      input.atEnd = input.unread == 0 && result.count < kInputBufferSize;
    } else {
      input.unread = kSizeUnknown;  // the file has grown: its size tells nothing more
    }
  }
  input.count = static_cast<uint16_t>(result.count);
  state.file.bufferBytes = static_cast<uint32_t>(result.count);
  input.position = 0;
  return true;
}

void rewindInput(CompilerState& state) {
  if (state.inputHandle == kHeldSourceHandle) {
    state.input.heldRead = 0;
  } else {
    state.platform.seekFromStart(state.inputHandle, 0);
  }
}

}  // namespace irtl::compiler
