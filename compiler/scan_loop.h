// The scan loop: compiles one input file to its end.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Copies the text outside tokens into the output, compressing runs of four or more equal
// bytes, hands every "[" to the token scanner, and flushes the output at the end of the input.
void scanLoop(CompilerState& state);

}  // namespace irtl::compiler
