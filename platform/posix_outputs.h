// The outputs of the real platform: a temporary file beside the file it is to replace, renamed
// over it when the output is committed, and removed when the run fails or a signal ends the
// program.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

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

class Outputs {
 public:
  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The output `path` names: a temporary file, or the file itself when it is no regular file.
  OpenResult create(const std::string& path);
  // Closes the output and renames its temporary file over its name; not done when either fails
  // (the temporary file is then removed). A handle written directly is only closed.
  DoneResult commit(Handle handle) { return book_.commit(handle); }
  // Closes an output, which then waits under the number returned for finishWaiting; 0 when the
  // close fails (the temporary file is then removed). A handle written directly is only closed,
  // and its number finishes as done.
  WaitingResult closeWaiting(Handle handle) { return book_.closeWaiting(handle); }
  // Renames a waiting output's temporary file over its name, or with `commit` false removes it.
  DoneResult finishWaiting(uint64_t waiting, bool commit) {
    return book_.finishWaiting(waiting, commit);
  }
  // Closes `handle` when it is an output written to a temporary file, which then stays until
  // discardAll; false for any other handle, which the caller closes.
  bool close(Handle handle) { return book_.close(handle); }
  void discardAll() { book_.discardAll(); }
  // Whether `handle` is an open output that is to replace the file `named`.
  bool replaces(Handle handle, const struct stat& named) const;

 private:
  OutputCalls calls_;
  OutputBook<OutputCalls> book_{calls_};  // discards what was not committed as it ends
};

}  // namespace irtl::posix
