// The label store: named byte positions of the output, written as five decimal digits.
#pragma once

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// The word in wordText (wordSize bytes with its NUL) is a label: with DefineMark set it is
// defined at the current output position, otherwise its five-byte value is emitted at once.
void useLabel(CompilerState& state);

// Gives the label blocks back to the platform.
void releaseLabels(CompilerState& state);

}  // namespace irtl::compiler
