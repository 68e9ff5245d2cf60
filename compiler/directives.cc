#include "compiler/directives.h"

#include <algorithm>
#include <cstring>

#include "compiler/driver.h"
#include "compiler/input_reader.h"
#include "compiler/messages.h"
#include "compiler/output_writer.h"
#include "compiler/scan_loop.h"
#include "compiler/source_tracking.h"
#include "language/keyword_table.h"

namespace irtl::compiler {

namespace {

// The outer file's reader state, kept while another file is read through a buffer of its own.
// The outer buffer keeps its read-ahead, so that reading goes on with the byte right after the
// directive token without repositioning the outer file: console input and pipes lose nothing
// either.
struct SavedInput {
  Handle handle;
  uint8_t* buffer;
  uint16_t count;
  uint16_t position;
  uint64_t unread;
  bool atEnd;
};

SavedInput saveInput(const CompilerState& state) {
  const ReaderState& input = state.input;
  return {state.inputHandle, input.buffer, input.count, input.position, input.unread, input.atEnd};
}

void restoreInput(CompilerState& state, const SavedInput& saved) {
  state.inputHandle = saved.handle;
  state.input.buffer = saved.buffer;
  state.input.count = state.failed() ? 0 : saved.count;
  state.input.position = saved.position;
  state.input.unread = saved.unread;
  state.input.atEnd = saved.atEnd;
}

// Whether `identity` is the display file being written, or the file it is to replace.
bool isOutput(const CompilerState& state, const FileIdentity& identity) {
  return state.outputNamed && (identity == state.outputIdentity ||
                               (state.outputReplaces && identity == state.replacedIdentity));
}

// Whether `identity` is a file open in the chain of includes that leads here.
bool inOpenChain(const CompilerState& state, const FileIdentity& identity) {
  for (size_t depth = state.inputIdentified ? 0 : 1; depth <= state.includeDepth; ++depth) {
    if (state.openChain[depth] == identity) return true;
  }
  return false;
}

// Opens the file named in wordText for include or copy (`selector`), or reports that it cannot
// be opened. Files that include one another must end: an include of a file open in the chain of
// includes that leads here is refused, a bounded number of directive files may be open at once,
// and a pass opens a bounded number in all (a file that includes another twice, which includes a
// third twice, and so on, would otherwise double its work at every level). A copy reads the
// file's bytes and never recurses, so any file of the chain is copied as it stands. The output
// being written is never read back: the sizing pass would see it empty and the writing pass half
// written, and the display file would not hold what its labels say.
// The file is told by what the open learns of it (its identity and size), so that a directive
// costs the open, the reads and the close, and nothing more.
// The file is held by `file` from its open on, so that it is closed however the run ends.
bool openDirectiveFile(CompilerState& state, uint8_t selector, ScopedHandle& file, uint64_t* size) {
  const uint8_t* name = state.token.wordText;
  size_t length = state.token.wordSize - 1u;
  std::string_view named(reinterpret_cast<const char*>(name), length);
  OpenProblem problem = OpenProblem::kCannotOpen;
  if (state.includeDepth >= kMaxOpenDirectiveFiles) {
    problem = OpenProblem::kTooDeep;
  } else if (state.directiveOpens >= state.directiveOpenLimit) {
    problem = OpenProblem::kTooMany;
  } else {
    ++state.directiveOpens;
    std::string_view path = pathFor(state, named);
    OpenResult opened = state.platform.openForReading(reinterpret_cast<const uint8_t*>(path.data()),
                                                      path.size(), OpenMode::kRegularOnly);
    if (opened.ok()) {
      file.reset(opened.handle);
      if (state.observer != nullptr) {
        state.observer->fileOpened(state.tokenPosition, named, opened.identity,
                                   selector == kInclude ? OpenedAs::kInclude : OpenedAs::kCopy);
      }
      if (isOutput(state, opened.identity)) {
        problem = OpenProblem::kIsOutput;
      } else if (selector == kInclude && inOpenChain(state, opened.identity)) {
        problem = OpenProblem::kAlreadyOpen;
      } else {
        state.openChain[state.includeDepth + 1] = opened.identity;
        *size = opened.size;
        return true;
      }
      file.close();
    }
  }
  if (state.observer != nullptr) state.observer->fileNotOpened(state.tokenPosition, named, problem);
  writeWarning(state, CompileWarning::kCannotOpen, name, length);
  return false;
}

// Makes `file`, of `size` bytes when it was opened, the current input for the time of `body`,
// then puts the outer file back.
template <typename Body>
void readOtherFile(CompilerState& state, ScopedHandle& file, uint64_t size, Body body) {
  const Handle handle = file.get();
  const SavedInput saved = saveInput(state);
  uint8_t buffer[kInputBufferSize + kBufferSlack];  // the reader fills it before any use
  // An observer follows the positions of each file; the other file's name is kept here while
  // it is read, since wordText changes with its words.
  FileTracking outerFile = state.file;
  uint8_t name[kWordTextSize];
  if (state.tracksPlaces) {
    countLinesUpTo(state, state.input.position);
    outerFile = state.file;
    size_t length = state.token.wordSize - 1u;
    std::memcpy(name, state.token.wordText, length);
    state.file = FileTracking{};
    state.file.name = std::string_view(reinterpret_cast<const char*>(name), length);
  }
  state.inputHandle = handle;
  state.input.buffer = buffer;
  state.input.count = 0;
  state.input.unread = size;
  state.input.atEnd = false;
  ++state.includeDepth;
  body();
  --state.includeDepth;
  file.close();
  restoreInput(state, saved);
  state.file = outerFile;
}

void includeDirective(CompilerState& state) {
  ScopedHandle file(state.platform);
  uint64_t size;
  if (!openDirectiveFile(state, kInclude, file, &size)) return;
  readOtherFile(state, file, size, [&] { scanLoop(state); });
}

void copyDirective(CompilerState& state) {
  ScopedHandle file(state.platform);
  uint64_t size;
  if (!openDirectiveFile(state, kCopy, file, &size)) return;
  readOtherFile(state, file, size, [&] {
    // The bytes bypass the run encoding and the token scanner, a buffer at a time.
    while (size != 0 && (state.input.count != 0 || refillInput(state))) {
      size_t take = std::min<uint64_t>(size, state.input.count - state.input.position);
      emitBytes(state, state.input.buffer + state.input.position, take);
      size -= take;
      state.input.position = static_cast<uint16_t>(state.input.position + take);
      if (state.input.position == state.input.count) state.input.count = 0;
    }
    state.input.count = 0;
  });
}

}  // namespace

void runDirective(CompilerState& state, uint8_t selector) {
  if (state.failed()) return;
  switch (selector) {
    case kInclude:
      includeDirective(state);
      break;
    case kCopy:
      copyDirective(state);
      break;
    default:  // link: accepted, does nothing
      break;
  }
}

}  // namespace irtl::compiler
