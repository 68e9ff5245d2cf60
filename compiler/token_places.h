// The places of a token's words, and the token's event: for an observer that is told of every
// token. Nothing here runs for any other compilation; the scanner and the word classifier call
// it from the forms of their code that tell the tokens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// A token starts: its "[" has just been read. Marks its place too.
void startTokenPlaces(CompilerState& state);

// A word opens at the byte at file offset `start`, which the token has just stored.
void openWordAt(CompilerState& state, uint64_t start);

// The open word has taken every byte before file offset `end`.
inline void extendWordTo(CompilerState& state, uint64_t end) {
  state.places.wordEnd = end;
}

// The open word has ended, taken as `taken`; `tokenLength` counts the bytes collected with the
// one that ended it.
void takeWord(CompilerState& state, size_t tokenLength, WordTaken taken, uint8_t value = 0,
              const Keyword* keyword = nullptr);

// The token ends with a word still open (the file ends, or the token is over-long): the word
// is never taken. `tokenLength` counts the bytes collected.
void leaveWordUnfinished(CompilerState& state, size_t tokenLength);

// Tells the observer of the token, which ended before file offset `end` after collecting
// `tokenLength` bytes; `bytes` are the `count` bytes it gives.
void tellToken(CompilerState& state, TokenTaken taken, uint64_t end, size_t tokenLength,
               const uint8_t* bytes = nullptr, size_t count = 0);

// Asks the observer that is told of every token, at the output position `position`, between
// tokens, whether it still needs them; once it does not, the rest of the run goes on as for an
// observer that needs neither tokens nor places. Returns whether tokens are still told.
bool stillTellsTokens(CompilerState& state, uint64_t position);

// The file offset of the input buffer's byte at `index`.
inline uint64_t fileOffsetAt(const CompilerState& state, size_t index) {
  return state.file.bufferStart + index;
}

}  // namespace irtl::compiler
