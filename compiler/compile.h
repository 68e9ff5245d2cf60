// The compiler as a library: one source compiled over a platform into a display sink, for the
// tools that show, check or serve a source (irtlview, irtlcheck, irtl-lsp), the tests and the
// fuzzers. irtc's own run over a command tail is in irtc.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/compile_events.h"
#include "platform/platform.h"

namespace irtl {

// Exit codes of a compiler run.
enum CompilerExit : int {
  kExitCompleted = 0,
  kExitDiskFull = 1,
  kExitAccessDenied = 2,  // also: not enough memory
  kExitInputNotFound = 3,
  kExitUsage = 4,  // also: a file name with blanks
  kExitReadError = 5,
};

// Takes the display file's bytes as the compiler writes them, a block at a time.
class DisplaySink {
 public:
  virtual ~DisplaySink() = default;
  virtual void take(const uint8_t* bytes, size_t size) = 0;
};

// Where the source comes from.
enum class SourceKind : uint8_t {
  // The file `name`, opened as irtc opens its input: a name that denotes the console ("con",
  // "CON.src", "c:con") reads the standard input; one that cannot be repositioned (a pipe) is
  // read once.
  kNamed,
  // `bytes`, held by the caller (an editor's unsaved text): compiled in two passes under
  // `name`, which is not opened.
  kHeld,
  // The standard input, read once, in a single writing pass.
  kConsole,
};

struct CompileSource {
  SourceKind kind = SourceKind::kNamed;
  // The name it is opened by (kNamed), and the name events give its places in.
  std::string_view name;
  std::string_view bytes;  // kHeld: the source itself
  // kHeld: the file the bytes stand for, when there is one, so that an include of that file is
  // refused as an include of a file open in the chain (as irtc refuses a source including
  // itself).
  bool identified = false;
  FileIdentity identity;
};

struct CompileRequest {
  CompileSource source;
  // The directory that relative names are taken from: the named source's and those of its
  // includes and copies. Empty: the current directory, as irtc takes them. Events give every
  // name as the source writes it.
  std::string_view directory;
  // The display file, as it is written in the writing pass; nullptr: it is only counted.
  DisplaySink* display = nullptr;
  CompileObserver* observer = nullptr;  // nullptr: nobody listens
  // Whether the compiler's messages (the banner, the warnings, the fatal message and the
  // closing message) are written to the platform's standard error stream, as irtc writes them.
  // Either way the observer is told the warnings and the fatal message.
  bool writeMessages = false;
  // A named source is opened only when it is a regular file, without waiting (a FIFO would wait
  // for a writer); anything else ends the run as a source that cannot be opened.
  bool sourceRegularOnly = false;
};

enum class CompileOutcome : uint8_t {
  kCompleted,    // both passes (or the single one) ran to the end
  kFailed,       // a fatal error ended the run: its exit code and message tell which
  kOutOfMemory,  // memory ran out: the standard library's, or that of the compiler's own state
};

struct CompileResult {
  CompileOutcome outcome = CompileOutcome::kFailed;
  // irtc's exit code for the run: kExitCompleted, the fatal message's, or kExitAccessDenied
  // when memory ran out (irtc's "Not enough memory").
  int exitCode = kExitAccessDenied;
  // When the run failed, the fatal message as one line ("irtc: Read error . . . Aborting.");
  // it is the compiler's own text and stays valid.
  std::string_view failure;
  // When the run failed because the source could not be opened or a read failed (of the
  // source, or of a file it includes or copies): the system's reason, where it gave one.
  Reason reason = kNoReason;
  // The bytes handed to the display sink (counted without one): the display file's size when
  // the run completed.
  uint64_t displayBytes = 0;
};

// Compiles the source that `request` names over `platform`: the files are opened, read and
// closed through it, and nothing is written to it but the messages (when asked). Every file
// the run opens is closed again, however it ends, and memory that runs out is an outcome: no
// exception leaves this call.
CompileResult compile(Platform& platform, const CompileRequest& request);

// The name that a compile taking its names from `directory` opens for `name`: DIRECTORY/NAME,
// or `name` itself when it is absolute (or either is empty).
std::string nameInDirectory(std::string_view directory, std::string_view name);

}  // namespace irtl
