// The driver: start-up, opening the files, the two passes and the end of the run.
#include <memory>
#include <new>

#include "compiler/command_tail.h"
#include "compiler/compiler_state.h"
#include "compiler/irtc.h"
#include "compiler/label_store.h"
#include "compiler/messages.h"
#include "compiler/scan_loop.h"

namespace irtl {

namespace {

// Opens the input and the output, or ends the run with the fatal message; returns the exit code
// of the failure, or -1 when both handles are set.
int openFiles(CompilerState& state, const CommandWords& words) {
  Platform& platform = state.platform;
  if (namesConsole(words.input)) {
    // The console is the standard input, read once; such a name touches no file.
    state.inputHandle = kStdinHandle;
  } else {
    OpenResult input =
        platform.openForReading(words.input.bytes, words.input.length, OpenMode::kAnyReadable);
    if (!input.ok()) {
      int code = input.error <= kPathNotFound ? kExitInputNotFound : kExitAccessDenied;
      fatalError(state, code);
      return code;
    }
    state.inputHandle = input.handle;
  }
  // The console, and an input that cannot be repositioned (a pipe), get a single writing pass.
  if (state.inputHandle == kStdinHandle || !platform.seekFromStart(state.inputHandle, 0).ok) {
    state.passFlag = 0;
    state.twoPassRun = false;
  }

  if (!words.output.present()) {
    state.outputHandle = kStdoutHandle;
    return -1;
  }
  // Emptying the input itself would destroy the source.
  bool sameAsInput = state.inputHandle != kStdinHandle &&
                     platform.namesOpenFile(state.inputHandle, words.output.bytes,
                                            words.output.length);
  OpenResult output = sameAsInput ? OpenResult{-1, kAccessDenied}
                                  : platform.createFile(words.output.bytes, words.output.length);
  if (!output.ok()) {
    fatalError(state, kExitAccessDenied);
    return kExitAccessDenied;
  }
  state.outputHandle = output.handle;
  return -1;
}

int compile(CompilerState& state, const uint8_t* tail, size_t length) {
  writeBanner(state);
  CommandWords words = splitCommandTail(tail, length);
  if (!words.input.present()) {
    writeUsage(state);
    return kExitUsage;
  }
  int failure = openFiles(state, words);
  if (failure >= 0) return failure;

  for (;;) {
    scanLoop(state);
    if (state.failed()) return state.fatalExit;
    if (state.passFlag == 0) break;
    state.platform.seekFromStart(state.inputHandle, 0);
    state.passFlag = 0;
  }
  state.platform.close(state.inputHandle);
  state.platform.close(state.outputHandle);
  writeCompleted(state);
  return kExitCompleted;
}

}  // namespace

CompilerState::~CompilerState() { releaseLabels(*this); }

int runCompiler(Platform& platform, const uint8_t* tail, size_t length) {
  auto state = std::unique_ptr<CompilerState>(new (std::nothrow) CompilerState(platform));
  if (!state) return kExitAccessDenied;
  return compile(*state, tail, length);
}

}  // namespace irtl
