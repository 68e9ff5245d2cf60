// The reader: the bytes of the current input file, one at a time, out of a 1024-byte buffer.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl {

inline constexpr int kEndOfInput = -1;

// Refills the empty input buffer; returns false at the end of the input. A failed read is fatal.
bool refillInput(CompilerState& state);

// The next byte (0 to 255) of the current input, or kEndOfInput. Only a read that delivers no
// byte ends the input; every byte value is data. After a fatal error the input has ended.
inline int readByte(CompilerState& state) {
  if (state.inputCount == 0 && !refillInput(state)) return kEndOfInput;
  uint8_t byte = state.inputBuffer[state.inputPosition++];
  if (state.inputPosition == state.inputCount) state.inputCount = 0;
  return byte;
}

}  // namespace irtl
