// The outputs of the real platform: a temporary file beside the file it is to replace, renamed
// over it when the output is committed, and removed when the run fails or a signal ends the
// program.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace irtl::posix {

class Outputs {
 public:
  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The output `path` names: a temporary file, or the file itself when it is no regular file.
  OpenResult create(const std::string& path);
  // Closes the output and renames its temporary file over its name; false when either fails
  // (the temporary file is then removed). A handle written directly is only closed.
  bool commit(Handle handle);
  // Closes `handle` when it is an output written to a temporary file, which then stays until
  // discardAll; false for any other handle, which the caller closes.
  bool close(Handle handle);
  void discardAll();
  // For an output written to a temporary file: whether `named` is that file or the one it is to
  // replace. -1 for any other handle.
  int names(Handle handle, const struct stat& named) const;

 private:
  struct Output {
    Handle handle = -1;     // -1 once closed
    int slot = -1;          // where the temporary file's name is kept for the signal handler
    std::string target;     // the name it is to take: the output's name with links followed
    bool replaces = false;  // a file stands at `target`
    dev_t oldDevice = 0;
    ino_t oldInode = 0;
    dev_t device = 0;  // of the temporary file
    ino_t inode = 0;
  };

  Output* find(Handle handle);
  void forget(Output& output);

  std::vector<Output> outputs_;
};

}  // namespace irtl::posix
