// The reader: the current input file, a 32 KiB buffer at a time. The scan loop, the token
// scanner and the copy directive take their bytes straight from the buffer; only a read that
// delivers no byte ends the input, and every byte value is data.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl {

// What a byte-at-a-time read gives at the end of the input.
inline constexpr int kEndOfInput = -1;

// Refills the empty input buffer; returns false at the end of the input (and after a fatal
// error). A failed read is fatal.
bool refillInput(CompilerState& state);

}  // namespace irtl
