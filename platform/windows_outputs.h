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

class Outputs {
 public:
  explicit Outputs(Handles& handles) { calls_.handles = &handles; }
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The output `name` names: a temporary file, or the file itself when it is a device.
  OpenResult create(const std::wstring& name);
  DoneResult commit(Handle handle) { return book_.commit(handle); }
  WaitingResult closeWaiting(Handle handle) { return book_.closeWaiting(handle); }
  DoneResult finishWaiting(uint64_t waiting, bool commit) {
    return book_.finishWaiting(waiting, commit);
  }
  bool close(Handle handle) { return book_.close(handle); }
  void discardAll() { book_.discardAll(); }
  bool replaces(Handle handle, const FileIdentity& identity) const {
    return book_.replaces(handle, identity);
  }

 private:
  OpenResult openDirectly(const std::wstring& name, bool device);

  OutputCalls calls_;
  OutputBook<OutputCalls> book_{calls_};  // discards what was not committed as it ends
};

}  // namespace irtl::windows
