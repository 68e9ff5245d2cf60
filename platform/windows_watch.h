// Watching files for changes with ReadDirectoryChangesW. Each file is watched through its
// directory, so that a file that an editor replaces (written beside it, moved over it), removes
// or creates anew is seen as well as one written in place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace irtl::windows {

class Watch {
 public:
  Watch();
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // `name` need not exist, its directory must. The system's reason when it cannot be watched.
  Reason add(const std::wstring& name);
  WatchResult wait();

 private:
  struct Directory;
  // Waits up to `milliseconds` (INFINITE: for ever) for the changes of one directory; true
  // when one concerns a watched file. False with `failed` when the watch cannot go on, or
  // without it when the time ran out.
  bool nextChanges(unsigned long milliseconds, bool* failed);

  std::vector<std::unique_ptr<Directory>> directories_;
};

}  // namespace irtl::windows
