// The include, copy and link directives.
#pragma once

#include <cstdint>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Runs the directive that `selector` names, with the file name in wordText and wordSize.
void runDirective(CompilerState& state, uint8_t selector);

}  // namespace irtl::compiler
