// The outputs of the real platform: a temporary file beside the file it is to replace, renamed
// over it when the output is committed, and removed when the run fails or a signal ends the
// program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/output_book.h"
#include "platform/platform.h"
#include "platform/posix_ending_signals.h"

namespace irtl::posix {

// The system calls that the book of outputs makes.
struct OutputCalls {
  using Name = std::string;
  using Held = EndingSignalsHeld;
  Reason closeHandle(Handle handle);
  void removeFile(const Name& name);
  Reason moveOver(const Name& from, const Name& to);
};

// The book of outputs, with how an output is made (create).
class Outputs : public OutputBook<OutputCalls> {
 public:
  // The output `path` names: a temporary file, or the file itself when it is no regular file.
  OpenResult create(const std::string& path);
};

}  // namespace irtl::posix
