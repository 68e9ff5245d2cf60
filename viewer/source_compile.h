// Compiling an IRTL source in memory: irtc runs as it always does (both passes, includes and
// copies opened through the platform), but the display file it writes is handed on as it is
// written, a block at a time, and never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::viewer {

// Takes the display file's bytes as the compiler writes them.
class DisplaySink {
 public:
  virtual ~DisplaySink() = default;
  virtual void take(const uint8_t* bytes, size_t size) = 0;
};

// Which of the files a compile opened is the one an output name denotes.
enum class OpenedOutput { kNone, kSource, kIncludedOrCopied };

struct Compiled {
  int exitCode = -1;    // the compiler's exit code
  std::string failure;  // when the run failed: the compiler's message, one line
  OpenedOutput openedOutput = OpenedOutput::kNone;
};

// Compiles the source `name` ("-" is the standard input) into `sink`. The compiler's warnings
// are passed on to the standard error stream as they come, a line each (LF), with the bytes
// they take from the source shown escaped; "Not enough memory to process all labels." only
// once. A name holding a blank or a control byte cannot be given to the compiler: false, and
// nothing is run. When `output` is not empty, `openedOutput` tells whether the compile opened
// the file it names, so that writing there would destroy the source or a file it includes or
// copies.
bool compileSource(Platform& platform, std::string_view name, std::string_view output,
                   DisplaySink& sink, Compiled& compiled);

}  // namespace irtl::viewer
