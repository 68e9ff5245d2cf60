// The compiler's fixed messages, and the only ways its text reaches the standard error stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Writes bytes to standard error at once, unbuffered. Nothing is written once a fatal error has
// ended the run (the fatal message is always the last word), nor in a run whose messages are
// only told to its observer.
void writeDiagnostic(CompilerState& state, const uint8_t* bytes, size_t length);

// Writes the warning about `subject` (the token's collected text, a file or label name, or
// nothing for the label memory) in one write, and tells an observer of it.
void writeWarning(CompilerState& state, CompileWarning warning, const uint8_t* subject,
                  size_t length);

// The message `text` as one line: without the bells and line ends around it.
std::string_view messageLine(std::string_view text);

// Writes the fatal message of `exitCode` (1, 2, 3 or 5) in a single write and ends the run: from
// here on the reader delivers only the end of input and nothing more is written anywhere.
void fatalError(CompilerState& state, int exitCode);

// The fatal message for an argument that holds two words; the run ends with exit code 4.
void fatalNamesWithBlanks(CompilerState& state);

// Ends the run when a write of `count` bytes to the output or the standard output failed
// (Access denied) or took fewer bytes (Disk full).
void checkOutputWrite(CompilerState& state, WriteResult result, size_t count);

void writeBanner(CompilerState& state);
void writeUsage(CompilerState& state);
// The version line on the standard output; a write that fails ends the run as an output's does.
void writeVersion(CompilerState& state);
void writeCompleted(CompilerState& state);

}  // namespace irtl::compiler
