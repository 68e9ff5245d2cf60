// The outputs of the Windows platform: a temporary file beside the file it is to replace, moved
// over it (MoveFileExW, replacing) when the output is committed, and removed when the run fails
// or Ctrl-C ends the program. A device (nul, con, a pipe) is written directly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/output_book.h"
#include "platform/platform.h"
#include "platform/windows_ending.h"
#include "platform/windows_handles.h"

namespace irtl::windows {

// The system calls that the book of outputs makes.
struct OutputCalls {
  using Name = std::wstring;
  using Held = EndingHeld;
  Reason closeHandle(Handle handle);
  void removeFile(const Name& name);
  Reason moveOver(const Name& from, const Name& to);
  Handles* handles = nullptr;
};

// The book of outputs, with how an output is made (create).
class Outputs : public OutputBook<OutputCalls> {
 public:
  explicit Outputs(Handles& handles) : OutputBook({&handles}) {}

  // The output `name` names: a temporary file, or the file itself when it is a device.
  OpenResult create(const std::wstring& name);

 private:
  OpenResult openDirectly(const std::wstring& name, bool device);
};

}  // namespace irtl::windows
