// The reader: the current input file, a 32 KiB buffer at a time. The scan loop, the token
// scanner and the copy directive take their bytes straight from the buffer; only a read that
// delivers no byte ends the input, and every byte value is data.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// What the token scanner takes for its next byte at the end of the input: no byte value.
inline constexpr int kEndOfInput = -1;

// Refills the empty input buffer; returns false at the end of the input (and after a fatal
// error). A failed read is fatal.
bool refillInput(CompilerState& state);

// Puts the main input back to its first byte for the next pass (the result of repositioning a
// file is not looked at).
void rewindInput(CompilerState& state);

}  // namespace irtl::compiler
