// Word classification and command encoding: what each word of a token means, and the bytes a
// complete token produces.
#pragma once

#include <cstddef>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Each comes in two forms: kTokens also records the word's place and tells the observer of the
// token, for an observer that is told of every token; the other form does nothing of it.

// Classifies the word that has just ended: `wordNumber` counts from 1 within the token, and
// `tokenLength` is the number of bytes collected including the one that ended the word.
template <bool kTokens = false>
void endWord(CompilerState& state, unsigned wordNumber, size_t tokenLength);

// Produces the token's bytes, runs its directive or echoes it; the token's last action.
template <bool kTokens = false>
void finishToken(CompilerState& state, size_t tokenLength);

extern template void endWord<false>(CompilerState&, unsigned, size_t);
extern template void endWord<true>(CompilerState&, unsigned, size_t);
extern template void finishToken<false>(CompilerState&, size_t);
extern template void finishToken<true>(CompilerState&, size_t);

}  // namespace irtl::compiler
