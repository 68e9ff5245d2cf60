// Compiling an IRTL source in memory: irtc runs as it always does (both passes, includes and
// copies opened through the platform), but the display file it writes is handed on as it is
// written, a block at a time, and never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "ansi/sauce_in_source.h"
#include "compiler/irtc.h"
#include "platform/platform.h"

namespace irtl::viewer {

// Which of the files a compile opened a file is.
enum class OpenedOutput { kNone, kSource, kIncludedOrCopied };

struct Compiled {
  int exitCode = -1;    // the compiler's exit code
  std::string failure;  // when the run failed: the compiler's message, one line
  // The system's reason for the failure that ends a compile: the source that cannot be opened,
  // or a read that failed. A file that is included or copied and cannot be opened only makes a
  // warning, and gives none.
  Reason reason = kNoReason;
  // The files the compile opened: the source (unless it came from the console), and every
  // file opened, by device and inode.
  bool sourceOpened = false;
  FileIdentity source;
  std::set<std::pair<uint64_t, uint64_t>> opened;
  // Every name the compile tried to open, whether it could or not.
  std::set<std::string> names;
  // With `checkFindings` set before the compile, the checker's findings on the source gather
  // here, a line each as irtlcheck reports them (coloured with `colourFindings`), in place of
  // the compiler's warnings.
  bool checkFindings = false;
  bool colourFindings = false;
  std::string findings;
  // Where the platform takes names from, as the person gave it (-C DIR; "." the current
  // directory): the findings name it where the source's folder has another include file.
  std::string_view shownBase = ".";
  // With `quiet` set before the compile, its warnings are not passed on: a reading that only
  // measures the screen, followed by one that tells them.
  bool quiet = false;
  // With `regularOnly` set before the compile, the source too is opened only when it is a
  // regular file, without waiting (a FIFO would wait for a writer).
  bool regularOnly = false;
  // The SAUCE record that the comment tokens at the start of the source keep (before the first
  // token or text that gives a display byte; those of the files it includes are theirs), read in
  // the first pass as the tokens come; `sauceChanged` is set whenever a token changes it. A
  // token that cannot be read, or is cut, is warned of as a compiler warning is, with its place.
  ansi::SauceReader sauce;
  bool sauceChanged = false;
  // The source could not be opened for the kind of file its name denotes.
  bool sourceOpenRefusedForItsKind() const { return !sourceOpened && isNotRegularReason(reason); }
};

// Which of the files that `compiled` opened the file `identity` is.
OpenedOutput openedBy(const Compiled& compiled, const FileIdentity& identity);

// Compiles the source `name` ("-" is the standard input) into `sink`. Unless the checker's
// findings are asked for, the compiler's warnings are passed on to the standard error stream as
// they come, a line each (LF), with the bytes they take from the source shown escaped; "Not
// enough memory to process all labels." only once. A name holding a blank or a control byte, which
// irtc cannot be given, is refused: false, and nothing is run. Memory that runs out in the compile
// is thrown on (std::bad_alloc).
bool compileSource(Platform& platform, std::string_view name, DisplaySink& sink,
                   Compiled& compiled);

}  // namespace irtl::viewer
