#include "compiler/driver.h"

#include <memory>
#include <new>
#include <string>

#include "compiler/command_tail.h"
#include "compiler/compiler_state.h"
#include "compiler/input_reader.h"
#include "compiler/irtc.h"
#include "compiler/label_store.h"
#include "compiler/messages.h"
#include "compiler/output_writer.h"
#include "compiler/scan_loop.h"
#include "platform/name_syntax.h"
#include "toolkit/memory_guard.h"
#include "toolkit/program_files.h"

namespace irtl::compiler {

namespace {

constexpr std::string_view kNoMemoryText = "\r\n\airtc: Not enough memory . . . Aborting.\r\n\n";

const uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// DIRECTORY/NAME into `path`, which keeps its room from one name to the next.
void joinName(std::string& path, std::string_view directory, std::string_view name) {
  path.assign(directory);
  if (!isNameSeparator(path.back())) path.push_back('/');
  path.append(name);
}

bool takenAsItStands(std::string_view directory, std::string_view name) {
  return directory.empty() || name.empty() || nameRootLength(name) != 0;
}

// Opens the main input `name` as irtc takes its input word, or ends the run with the fatal
// message; returns the exit code of the failure, or -1 when the input is set.
int openInput(CompilerState& state, std::string_view name) {
  Platform& platform = state.platform;
  // The console is the standard input, read once; such a name touches no file.
  bool console = irtl::namesConsole(name);
  if (console) {
    state.inputHandle = kStdinHandle;
    state.mainInput.reset(kStdinHandle);
  } else {
    std::string_view path = pathFor(state, name);
    OpenResult input = platform.openForReading(bytesOf(path), path.size(), state.sourceMode);
    if (!input.ok()) {
      // A lone --help or --version that names no file asks for the usage or the version.
      if (input.error == kFileNotFound && state.arguments == ArgumentNote::kHelp) {
        writeUsage(state);
        return kExitCompleted;
      }
      if (input.error == kFileNotFound && state.arguments == ArgumentNote::kVersion) {
        writeVersion(state);
        return state.failed() ? state.fatalExit : kExitCompleted;
      }
      int code = input.error <= kPathNotFound ? kExitInputNotFound : kExitAccessDenied;
      state.failureReason = input.reason;
      fatalError(state, code);
      return code;
    }
    state.mainInput.reset(input.handle);
    state.inputHandle = input.handle;
    state.openChain[0] = input.identity;
    state.inputIdentified = true;
    if (state.observer != nullptr) {
      state.observer->fileOpened(SourcePosition{}, name, input.identity, OpenedAs::kSource);
    }
  }
  state.file.name = name;
  // The console, and an input that cannot be repositioned (a pipe), get a single writing pass.
  if (console || !platform.seekFromStart(state.inputHandle, 0).ok) {
    state.sizingPass = false;
    state.twoPassRun = false;
  }
  return -1;
}

// Creates the named output, or takes the standard output without a name; returns the exit code
// of the failure, or -1 when the output is set.
int openOutput(CompilerState& state, const TailWord& name) {
  if (!name.present()) return -1;
  Platform& platform = state.platform;
  // Emptying the input itself would destroy the source, also when it is the console's
  // redirected file.
  std::string_view outputName(reinterpret_cast<const char*>(name.bytes), name.length);
  bool sameAsInput = toolkit::namesOpenFile(
      platform, toolkit::guardedHandle(platform, state.inputHandle), outputName);
  OpenResult output =
      sameAsInput ? OpenResult{-1, kAccessDenied} : platform.createOutput(name.bytes, name.length);
  if (!output.ok()) {
    fatalError(state, kExitAccessDenied);
    return kExitAccessDenied;
  }
  state.outputFile.reset(output.handle);
  state.outputIdentity = output.identity;
  state.outputReplaces = output.replacesFile;
  state.replacedIdentity = output.replaces;
  state.outputNamed = true;
  chooseOutputWrites(state, output.writesUnseen);
  return -1;
}

// Takes the source that the caller holds: two passes over its bytes, under its name.
void takeHeldSource(CompilerState& state, const CompileSource& source) {
  state.inputHandle = kHeldSourceHandle;
  state.input.held = source.bytes;
  state.openChain[0] = source.identity;
  state.inputIdentified = source.identified;
  state.file.name = source.name;
}

}  // namespace

std::string_view pathFor(CompilerState& state, std::string_view name) {
  if (takenAsItStands(state.directory, name)) return name;
  joinName(state.pathName, state.directory, name);
  return state.pathName;
}

int startRun(CompilerState& state, const uint8_t* tail, size_t length) {
  writeBanner(state);
  if (state.arguments == ArgumentNote::kBlankInName) {
    fatalNamesWithBlanks(state);
    return state.fatalExit;
  }
  CommandWords words = splitCommandTail(tail, length);
  if (!words.input.present()) {
    writeUsage(state);
    return kExitUsage;
  }
  int code = openInput(state, std::string_view(reinterpret_cast<const char*>(words.input.bytes),
                                               words.input.length));
  return code >= 0 ? code : openOutput(state, words.output);
}

int startCompile(CompilerState& state, const CompileRequest& request) {
  state.toSink = true;
  state.display = request.display;
  state.writesMessages = request.writeMessages;
  state.directory = request.directory;
  if (request.sourceRegularOnly) state.sourceMode = OpenMode::kRegularOnly;
  // Room for the longest name a directive gives, so that no directive needs memory for it.
  if (!state.directory.empty()) state.pathName.reserve(state.directory.size() + kWordTextSize + 1);
  writeBanner(state);
  const CompileSource& source = request.source;
  switch (source.kind) {
    case SourceKind::kNamed:
      return openInput(state, source.name);
    case SourceKind::kHeld:
      takeHeldSource(state, source);
      return -1;
    case SourceKind::kConsole:
      break;
  }
  state.inputHandle = kStdinHandle;
  state.file.name = source.name;
  state.sizingPass = false;
  state.twoPassRun = false;
  return -1;
}

void listen(CompilerState& state, CompileObserver* observer) {
  state.observer = observer;
  state.tracksPlaces = observer != nullptr && observer->needsPlaces();
  state.tellsTokens = state.tracksPlaces && observer->needsTokens();
  if (state.tellsTokens) {
    // Every token of the first pass is read; the writing pass may give them again.
    state.places.rememberLater = state.rememberTokens;
    state.rememberTokens = false;
    state.places.words.reserve(kMostWordsInAToken);
  }
}

bool runPass(CompilerState& state) {
  if (state.observer != nullptr) {
    state.observer->passStarted(state.sizingPass || !state.twoPassRun ? 1 : 2,
                                state.twoPassRun ? 2 : 1);
  }
  state.directiveOpens = 0;
  scanLoop(state);
  if (state.failed() || !state.sizingPass) return false;
  // The sizing pass has ended: the writing pass compiles the input again from its first byte.
  rewindInput(state);
  state.sizingPass = false;
  if (state.tellsTokens) {
    state.tellsTokens = false;
    state.rememberTokens = state.places.rememberLater;
  }
  std::string_view name = state.file.name;
  state.file = FileTracking{};
  state.file.name = name;
  return true;
}

int endRun(CompilerState& state) {
  if (state.failed()) {
    // The message is written and nothing more is touched, but the files the run opened are
    // given back, for a caller that goes on. The output is closed, never put in place; its
    // temporary file is the program's to remove as it ends, and the old file stays.
    state.mainInput.close();
    state.outputFile.close();
    return state.fatalExit;
  }
  Handle input = state.mainInput.release();
  if (state.toSink) {
    // The caller's standard streams stay open.
    if (input > kStderrHandle) state.platform.close(input);
  } else {
    state.platform.close(input);
    Handle output = state.outputFile.release();
    if (!state.outputNamed) {
      state.platform.close(output);
    } else if (!state.platform.commitOutput(output)) {
      // The display file could not take its name's place: the old file stays as it was.
      fatalError(state, kExitAccessDenied);
      return kExitAccessDenied;
    }
  }
  writeCompleted(state);
  return kExitCompleted;
}

CompilerState::~CompilerState() {
  releaseLabels(*this);
  std::free(tokenCache);
}

namespace {

int writeOutOfMemory(Platform& platform) {
  platform.write(kStderrHandle, bytesOf(kNoMemoryText), kNoMemoryText.size());
  return kExitAccessDenied;
}

// irtc's run over a command tail. Memory that cannot be had for the state ends it with the
// fatal message.
int compileWith(Platform& platform, const uint8_t* tail, size_t length, CompileObserver* observer,
                ArgumentNote arguments = ArgumentNote::kNone) {
  auto state = std::unique_ptr<CompilerState>(new (std::nothrow) CompilerState(platform));
  if (!state) {
    int code = writeOutOfMemory(platform);
    if (observer != nullptr) observer->runFailed(messageLine(kNoMemoryText));
    return code;
  }
  listen(*state, observer);
  state->arguments = arguments;
  int early = startRun(*state, tail, length);
  if (early >= 0) return early;
  while (runPass(*state)) {
  }
  return endRun(*state);
}

// Memory that runs out anywhere in irtc's run ends it with the same fatal message.
template <typename Run>
int guardedRun(Platform& platform, Run run) {
  return toolkit::guardMemory(run, [&] { return writeOutOfMemory(platform); });
}

CompileResult compileRequest(Platform& platform, const CompileRequest& request) {
  CompileResult result;
  auto state = std::make_unique<CompilerState>(platform);
  listen(*state, request.observer);
  int code = startCompile(*state, request);
  if (code < 0) {
    while (runPass(*state)) {
    }
    code = endRun(*state);
  }
  result.outcome = code == kExitCompleted ? CompileOutcome::kCompleted : CompileOutcome::kFailed;
  result.exitCode = code;
  result.failure = state->fatalLine;
  result.reason = state->failureReason;
  result.displayBytes = state->displayBytes;
  return result;
}

}  // namespace

}  // namespace irtl::compiler

namespace irtl {

int runCompiler(Platform& platform, const uint8_t* tail, size_t length) {
  return compiler::guardedRun(
      platform, [&] { return compiler::compileWith(platform, tail, length, nullptr); });
}

int runCompiler(Platform& platform, const uint8_t* tail, size_t length, CompileObserver& observer) {
  return compiler::guardedRun(
      platform, [&] { return compiler::compileWith(platform, tail, length, &observer); });
}

int runCompiler(Platform& platform, int argc, const char* const* argv) {
  return compiler::guardedRun(platform, [&] {
    std::string tail = compiler::commandTail(argc, argv);
    return compiler::compileWith(platform, compiler::bytesOf(tail), tail.size(), nullptr,
                                 compiler::noteArguments(argc, argv));
  });
}

CompileResult compile(Platform& platform, const CompileRequest& request) {
  return toolkit::guardMemory([&] { return compiler::compileRequest(platform, request); },
                              [&] {
                                if (request.writeMessages) compiler::writeOutOfMemory(platform);
                                CompileResult result;
                                result.outcome = CompileOutcome::kOutOfMemory;
                                result.exitCode = kExitAccessDenied;
                                result.failure = compiler::messageLine(compiler::kNoMemoryText);
                                return result;
                              });
}

std::string nameInDirectory(std::string_view directory, std::string_view name) {
  if (compiler::takenAsItStands(directory, name)) return std::string(name);
  std::string path;
  compiler::joinName(path, directory, name);
  return path;
}

}  // namespace irtl
