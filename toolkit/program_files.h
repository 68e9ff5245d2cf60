// The files of a program's run, opened and created through the platform: a named input or the
// standard input ("-"); a named output, which takes its name's place only when the run has
// written it whole, or the standard output ("-", or no name); and the check that an output does
// not name the input it would destroy. The program says what went wrong in its own words, with
// the system's reason that each file keeps.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace irtl::toolkit {

// The name that stands for the standard input or output.
inline constexpr std::string_view kStandardStream = "-";
// How messages name the standard streams.
inline constexpr std::string_view kStdinLabel = "standard input";
inline constexpr std::string_view kStdoutLabel = "standard output";

struct InputFile {
  std::string_view name;      // as given; "-" is the standard input
  Handle handle = -1;         // once open; kStdinHandle for the standard input
  Reason reason = kNoReason;  // why it could not be opened
  // The open was refused for the kind of file the name denotes.
  bool notRegular() const { return isNotRegularReason(reason); }
};

struct OutputFile {
  std::string_view name;  // as given; "-" or empty is the standard output
  Handle handle = -1;     // once created; kStdoutHandle for the standard output
  uint64_t waiting = 0;   // once closed to be put in place later (holdOutput)
  // A named output that is to take the place of a file: which file that is.
  bool replacesFile = false;
  FileIdentity replaces;
  Reason reason = kNoReason;  // why it could not be created, closed or put in place
};

inline bool isStandardInput(const InputFile& input) {
  return input.name == kStandardStream;
}
inline bool isStandardOutput(const OutputFile& output) {
  return output.name.empty() || output.name == kStandardStream;
}
// Whether a write to `output` that failed for `reason` found the standard output's reader gone:
// a pipe closed by a reader that has had enough (head -1) is no failure, and the program ends
// quietly. A named output whose reader goes stays a failure.
inline bool readerHasGone(const OutputFile& output, Reason reason) {
  return isStandardOutput(output) && reason == kBrokenPipe;
}

// The input or output as messages name it.
inline std::string_view labelOf(const InputFile& input) {
  return isStandardInput(input) ? kStdinLabel : input.name;
}
inline std::string_view labelOf(const OutputFile& output) {
  return isStandardOutput(output) ? kStdoutLabel : output.name;
}

// Opens the input named `name`; the standard input needs no opening. False when the named file
// cannot be opened.
bool openInput(Platform& platform, std::string_view name, OpenMode mode, InputFile& input);
// Closes a named input; the standard input stays open.
void closeInput(Platform& platform, InputFile& input);

// Closes `input` when it goes out of scope, however the run ends (memory running out included).
class InputCloser {
 public:
  InputCloser(Platform& platform, InputFile& input) : platform_(platform), input_(input) {}
  InputCloser(const InputCloser&) = delete;
  InputCloser& operator=(const InputCloser&) = delete;
  ~InputCloser() { closeInput(platform_, input_); }

 private:
  Platform& platform_;
  InputFile& input_;
};

// Why `name` cannot be the directory that a program runs as if it had been started in (-C DIR):
// it names nothing (ENOENT, ENOTDIR) or a file that is no directory (ENOTDIR). kNoReason when
// it is a directory, or may be one that cannot be read but may be entered.
Reason whyNoDirectory(Platform& platform, std::string_view name);

// True when `name` denotes the very file that `handle` has open (no handle: -1 never does).
bool namesOpenFile(Platform& platform, Handle handle, std::string_view name);

// The handle whose file an output must not name while the input `input` is read (kStdinHandle:
// the standard input): a named input's own; the standard input when it is redirected from a
// regular file, which an output of that file's name would replace; -1 for a standard input
// that is a pipe, a terminal or a device, whose outputs stay as they always were.
Handle guardedHandle(Platform& platform, Handle input);

enum class Created : uint8_t {
  kCreated,     // `output` is ready to be written
  kIsTheInput,  // the name denotes the file that `input` has open: nothing was created
  kFailed,      // the output cannot be created
};

// Makes the output named `name` ready: the standard output as it is, a named output through the
// platform (its temporary file), unless it names the file that `input` has open (-1: no input
// to guard).
Created createOutput(Platform& platform, std::string_view name, Handle input, OutputFile& output);

// Ends the output: a named output that was `written` whole is put in its name's place; one that
// was not is closed and never put there, so that the old file stays as it was. True when the
// output is written and in place (the standard output: when `written`); when it was written
// but cannot be put in place, `reason` tells why.
bool finishOutput(Platform& platform, OutputFile& output, bool written);
// Closes a named output that is written whole but is to be put in place later, by
// finishOutput, together with others: a run with many outputs then holds no descriptor for
// each. False when the close fails; the old file then stays as it was.
bool holdOutput(Platform& platform, OutputFile& output);

}  // namespace irtl::toolkit
