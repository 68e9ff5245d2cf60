// The token scanner: collects one bracket token, splits it into words and produces its bytes.
#pragma once

#include <cstddef>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

enum class ScanResult {
  kTokenDone,   // the token is finished; plain text goes on with the byte after it
  kInputEnded,  // the current input ended inside the token
};

// Called right after a "[" outside any token has been read (and consumed).
ScanResult scanToken(CompilerState& state);

// Emits "[" and the first `count` collected bytes of the token and, unless `count` is 0, writes
// the unrecognised-token warning.
void echoUnrecognised(CompilerState& state, size_t count);

}  // namespace irtl::compiler
