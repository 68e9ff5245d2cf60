// The Windows handles of the real platform under the small numbers the tools use: 0, 1 and 2 are
// the standard input, output and error; every file opened gets the lowest free number from 3 up,
// so that no open ever takes the number of a standard stream.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace irtl::windows {

class Handles {
 public:
  // Takes the standard handles the program was started with.
  Handles();
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  Handle add(void* system);
  // The system's handle, or nullptr when `handle` has none.
  void* get(Handle handle) const;
  // Gives the system's handle up, to be closed by the caller.
  void* take(Handle handle);

 private:
  std::vector<void*> slots_;  // nullptr: free
};

}  // namespace irtl::windows
