// Positions in the source for an observer: the reader counts the lines of each buffer it gives
// up, and a token's position is worked out when the token starts. Nothing here runs unless an
// observer that needs places listens.
#pragma once

#include <cstddef>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Counts the lines of the current buffer up to `index` (exclusive) into the file's tracking.
void countLinesUpTo(CompilerState& state, size_t index);

// The input buffer is about to be refilled: everything in it has been counted.
void leaveBuffer(CompilerState& state);

// Records the position of the "[" just consumed as the current token's position.
void markTokenStart(CompilerState& state);

}  // namespace irtl::compiler
