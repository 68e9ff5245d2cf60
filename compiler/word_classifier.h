// Word classification and command encoding: what each word of a token means, and the bytes a
// complete token produces.
#pragma once

#include <cstddef>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Classifies the word that has just ended: `wordNumber` counts from 1 within the token, and
// `tokenLength` is the number of bytes collected including the one that ended the word.
void endWord(CompilerState& state, unsigned wordNumber, size_t tokenLength);

// Produces the token's bytes, runs its directive or echoes it; the token's last action.
void finishToken(CompilerState& state, size_t tokenLength);

}  // namespace irtl::compiler
