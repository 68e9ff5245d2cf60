// The byte emitter, the run emitter and the output flush: the only way into the output.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Hands on the block being filled (its bytes up to the fill) as one write of the writing pass,
// or to the display sink of a library compile; in the sizing pass it only empties the buffer.
// An output whose writes are gathered keeps the block and writes it with the ones after it. A
// failed or short write is fatal, on any output.
void flushOutput(CompilerState& state);

// Writes the blocks handed on and kept so far, so that the outcome of their writes comes where
// block-by-block writing would have had it: before anything else the run shows (a message, the
// end of the writing pass). The block being filled moves to the front.
void writeGatheredOutput(CompilerState& state);

// Lets the writing pass gather blocks when nobody sees the output's writes: a named output that
// says so, compiled from a file (read twice, at the reader's pace) and watched by no observer,
// which would be told of things between the writes. A display sink is never gathered for.
void chooseOutputWrites(CompilerState& state, bool writesUnseen);

// Forgets whatever is buffered and not yet written: the run has failed.
void dropOutput(CompilerState& state);

// Buffers one byte and counts it, in both passes.
inline void emitByte(CompilerState& state, uint8_t byte) {
  state.output.buffer[state.output.fill++] = byte;
  ++state.output.byteCounter;
  if (state.output.fill == state.output.blockEnd) flushOutput(state);
}

// Buffers and counts `count` bytes at once, exactly as that many calls of emitByte would.
void emitBytes(CompilerState& state, const uint8_t* bytes, size_t count);

// Emits `count` (1 to 127) copies of `byte` as a display file stores them (format::runBytes):
// as they are up to three, otherwise as a repeat sequence, whose count byte is never 26.
void emitRun(CompilerState& state, uint8_t byte, unsigned count);

}  // namespace irtl::compiler
