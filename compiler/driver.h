// The steps of a compiler run, for the driver and for tools that watch a run pass by pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/compile.h"
#include "compiler/compiler_state.h"

namespace irtl::compiler {

// Lets `observer` (nullptr: nobody) listen to the run, its places followed if it needs them.
void listen(CompilerState& state, CompileObserver* observer);

// irtc's start: writes the banner, takes the names from the command tail, opens the input and
// creates the output. Returns -1 when the passes can start, otherwise the exit code of the run
// (after the usage text or a fatal message).
int startRun(CompilerState& state, const uint8_t* tail, size_t length);

// A library compile's start: the banner (when its messages are written), and the source of
// `request` opened or taken, its display file going to the request's sink. The observer is the
// caller's to set (listen). Returns -1 when the passes can start, otherwise the exit code.
int startCompile(CompilerState& state, const CompileRequest& request);

// Compiles the main input once. Returns true when the run goes on with the writing pass, false
// when the pass just run was the last one (or a fatal error ended the run).
bool runPass(CompilerState& state);

// Ends the run after its last pass: closes the files and writes the closing message. Returns
// the exit code.
int endRun(CompilerState& state);

// The name the platform opens for the source's name `name`: taken from the run's directory when
// it is relative. It stands in the state until the next call.
std::string_view pathFor(CompilerState& state, std::string_view name);

}  // namespace irtl::compiler
