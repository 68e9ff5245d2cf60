// The narrow interface between the tools and the operating system.
//
// Everything the programs need from the system goes through a Platform: opening, reading,
// writing, positioning and closing files, making directories, outputs that replace their file
// only when a run has succeeded, the standard streams, and the 65,536-byte memory blocks.
// Results are values, never exceptions; a call that fails says why, as the system gave it (a
// Reason). Two implementations exist: the real one over POSIX (posix_platform.h) and an
// in-memory one for tests that can inject every fault and every reason (memory_platform.h).
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(_WIN32) && !defined(EDQUOT)
// Windows' C library has no number for a full disk quota: the platform gives it one of its own,
// beyond the library's.
#define EDQUOT 199
#endif

namespace irtl {

using Handle = int32_t;

inline constexpr Handle kStdinHandle = 0;
inline constexpr Handle kStdoutHandle = 1;
inline constexpr Handle kStderrHandle = 2;

// Why a call failed: the system's error number (errno), or kNotRegularFile; kNoReason when it
// did not fail or the system told nothing. Platform::reasonText gives its text.
using Reason = int32_t;
inline constexpr Reason kNoReason = 0;
// The standard output's reader has closed the pipe: a reader that has had enough.
inline constexpr Reason kBrokenPipe = EPIPE;
// Only a regular file will do (OpenMode::kRegularOnly), and the name denotes something else.
inline constexpr Reason kNotRegularFile = -1;
// Whether an open for reading was refused for `reason` because of the kind of file the name
// denotes: a directory, or where only a regular file will do, a FIFO or a device too.
inline bool isNotRegularReason(Reason reason) {
  return reason == EISDIR || reason == kNotRegularFile;
}

// Error codes of a failed open, in the classic numbering that display-file tools tell apart.
enum OpenError : uint16_t {
  kOpenOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kNoHandle = 4,
  kAccessDenied = 5,
};

// Which file a handle has open: two names that reach the same device and inode reach the same
// file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct OpenResult {
  OpenResult() = default;
  OpenResult(Handle h, uint16_t e, Reason r = kNoReason) : handle(h), error(e), reason(r) {}
  Handle handle = -1;
  uint16_t error = kOpenOk;  // kOpenOk on success
  Reason reason = kNoReason;
  FileIdentity identity;  // of the file opened, or of the file an output writes
  uint64_t size = 0;      // of a regular file opened for reading, at the open
  // For an output written to a temporary file: the file that stands at its name and that it is
  // to replace, if any.
  bool replacesFile = false;
  FileIdentity replaces;
  // For an output written to a temporary file that nothing reads before it is committed: how
  // its bytes are cut into writes is seen by nobody.
  bool writesUnseen = false;
  bool ok() const { return error == kOpenOk; }
  // A failed open for reading refused for the kind of file the name denotes.
  bool notRegular() const { return isNotRegularReason(reason); }
};

// A read delivers 1 to `size` bytes, or 0 bytes at the end, or reports a failure.
struct ReadResult {
  size_t count = 0;
  bool failed = false;
  Reason reason = kNoReason;
};

// A write takes `count` bytes. A count short of the size handed without `failed` means the
// medium is full (its reason ENOSPC, EDQUOT or EFBIG where the system gave one); `failed` is any
// other error.
struct WriteResult {
  size_t count = 0;
  bool failed = false;
  Reason reason = kNoReason;
};

struct SeekResult {
  bool ok = false;
  uint64_t position = 0;  // the new position; after seekToEnd, the size of the file
  Reason reason = kNoReason;
};

// The outcome of a call that gives nothing back but whether it was done.
struct DoneResult {
  bool done = true;
  Reason reason = kNoReason;  // why not
  explicit operator bool() const { return done; }
};

// An output closed to wait: the number it waits under, or 0 and why it could not.
struct WaitingResult {
  uint64_t waiting = 0;
  Reason reason = kNoReason;
};

// What an open for reading accepts.
enum class OpenMode {
  kAnyReadable,  // anything that can be read but a directory (pipes and devices included)
  kRegularOnly,  // regular files only; anything else fails at once, never waits (a FIFO)
};

inline constexpr size_t kBlockSize = 65536;

// A key pressed at the terminal: `ok` false when none can be read (no terminal, its end).
struct KeyResult {
  bool ok = false;
  uint8_t key = 0;  // the first byte the key sends
};

enum class WatchResult : uint8_t {
  kChanged,  // a watched file was written, replaced, created or removed
  kFailed,   // nothing is watched, or the watch cannot go on
  kEnded,    // nothing more will change (a stand-in for tests, once its changes are used up)
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Names are byte strings with an explicit length; a name holding a NUL byte opens nothing.
  virtual OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) = 0;

  // The named output of a run. When the name denotes a regular file, or nothing yet, the bytes
  // go to a new temporary file in the same directory (a symbolic link is followed to the file
  // it names), and that file takes the name's place only when the output is committed: until
  // then, and for good when the run fails, the old file stays as it was. The new file gets the
  // old one's permission bits, or 0666 less the umask. Any other output (a device, a FIFO) is
  // opened and written directly.
  virtual OpenResult createOutput(const uint8_t* name, size_t length) = 0;
  // Closes an output and puts it in place of its name. Not done when it cannot be put there:
  // the old file then stays as it was. An output closed with close() is never put in place.
  virtual DoneResult commitOutput(Handle handle) = 0;
  // Closes an output whose bytes are all written without putting it in place yet, so that a run
  // that puts many outputs in place together at its end holds no descriptor for each. The
  // output then waits under the number returned (never 0) for finishWaitingOutput, or for
  // discardOutputs. 0 when the close reports a failure: the output is dropped at once and its
  // old file stays as it was.
  virtual WaitingResult closeWaitingOutput(Handle handle) = 0;
  // Puts a waiting output in place of its name, as commitOutput does, or with `commit` false
  // removes its temporary file. Not done when it is not put in place (and always without
  // `commit`).
  virtual DoneResult finishWaitingOutput(uint64_t waiting, bool commit) = 0;
  // Removes the temporary file of every output not committed, open or closed. The platform's
  // owner does it as the program ends (the real platform also when a signal ends it), so that a
  // failed run leaves no trace beside the old output.
  virtual void discardOutputs() = 0;

  // True when `name` denotes the very file that `handle` has open (same device and inode); for
  // an output, also the file that it is to replace.
  virtual bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) = 0;
  // True when `handle` has a regular file open: a standard input redirected from a file is one,
  // a pipe, a terminal or a device is not.
  virtual bool isRegularFile(Handle handle) = 0;

  virtual ReadResult read(Handle handle, uint8_t* buffer, size_t size) = 0;
  // One write: the system takes all `size` bytes, or fewer when the medium is full (or, rarely,
  // when the write is interrupted), or reports an error.
  virtual WriteResult write(Handle handle, const uint8_t* data, size_t size) = 0;
  virtual SeekResult seekFromStart(Handle handle, uint64_t offset) = 0;
  virtual SeekResult seekToEnd(Handle handle) = 0;
  virtual void close(Handle handle) = 0;

  // Makes the directory `name` and every missing one above it, as mkdir -p does, each with
  // the mode 0777 less the umask. Done when it stands as a directory afterwards (made now or
  // before); not done when a part of it is no directory or cannot be made.
  virtual DoneResult makeDirectories(const uint8_t* name, size_t length) = 0;

  // The text of a reason, as the system words it in the C locale whatever the user's locale
  // ("No such file or directory"); empty for kNoReason.
  virtual std::string reasonText(Reason reason) = 0;

  // A block of kBlockSize bytes, or nullptr when none can be had.
  virtual uint8_t* allocateBlock() = 0;
  virtual void releaseBlock(uint8_t* block) = 0;

  // What a program that shows things to a person uses besides files. A platform that passes
  // only files on (a wrapper in front of another) answers as one without a terminal, an
  // environment, libraries or watches would.

  // True when `handle` is a terminal.
  virtual bool isTerminal(Handle /*handle*/) { return false; }
  // The value of the environment variable `name`; false when it is not set.
  virtual bool environmentVariable(std::string_view /*name*/, std::string& /*value*/) {
    return false;
  }
  // Waits for one key at the terminal of the standard input, taken as it is pressed and not
  // echoed.
  virtual KeyResult readKey() { return {}; }
  // A clock for pacing output: microseconds that only ever move forward, counted from any
  // start (not the time of day); it stands at 0 on a platform that has none.
  virtual uint64_t monotonicMicroseconds() { return 0; }
  // Waits until monotonicMicroseconds() reaches `deadline`, or returns at once when it has.
  // With `forKey`, a key pressed at the terminal of the standard input ends the wait early and
  // is given back as readKey gives it; without a key before the deadline (or with no terminal
  // to take one from) the result is not ok.
  virtual KeyResult waitUntil(uint64_t /*deadline*/, bool /*forKey*/) { return {}; }
  // The address of `symbol` in the shared library of the file name `library`, loaded at the
  // first use and kept; nullptr when either cannot be had.
  virtual void* librarySymbol(const char* /*library*/, const char* /*symbol*/) { return nullptr; }

  // Watches the file `name` (which need not exist yet) for changes; not done when it cannot be.
  virtual DoneResult watchFile(const uint8_t* /*name*/, size_t /*length*/) {
    return {false, ENOSYS};
  }
  // Waits until a watched file changes, and for the changes that come with it to settle.
  virtual WatchResult waitForChange() { return WatchResult::kFailed; }

  // Today's date as YYYYMMDD (20261222), local time; 0 when it is not known.
  virtual uint32_t today() { return 0; }

  // The directory the program runs in, as an absolute path; empty when it is not known.
  virtual std::string currentDirectory() { return {}; }
};

// Writes all `size` bytes, writing again after a write that took only part of them, until
// everything is taken, a write takes nothing (the medium is full) or an error occurs.
inline WriteResult writeFully(Platform& platform, Handle handle, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    WriteResult part = platform.write(handle, data + done, size - done);
    done += part.count;
    if (part.failed || part.count == 0) return {done, part.failed, part.reason};
  }
  return {done, false, kNoReason};
}

}  // namespace irtl
