#include "compiler/output_writer.h"

#include "compiler/irtc.h"
#include "compiler/messages.h"

namespace irtl {

void flushOutput(CompilerState& state, uint16_t count) {
  state.outputFill = 0;
  if (state.passFlag != 0 || count == 0 || state.failed()) return;
  WriteResult result = state.platform.write(state.outputHandle, state.outputBuffer, count);
  if (result.failed) {
    fatalError(state, kExitAccessDenied);
  } else if (result.count < count && state.outputHandle != kStdoutHandle) {
    // On the standard output the bytes not taken are lost; a named output is full.
    fatalError(state, kExitDiskFull);
  }
}

void emitRun(CompilerState& state, uint8_t byte, unsigned count) {
  if (count <= 3) {
    for (unsigned i = 0; i < count; ++i) emitByte(state, byte);
    return;
  }
  if (count == 26) {
    // A count byte of 26 is never written: the run goes out as one byte and a run of 25.
    emitByte(state, byte);
    count = 25;
  }
  emitByte(state, kRepeatByte);
  emitByte(state, byte);
  emitByte(state, static_cast<uint8_t>(count));
}

}  // namespace irtl
