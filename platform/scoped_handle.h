// A file handle of the platform's, closed when the holder goes out of scope: however the code
// that opened it ends, memory running out included, the file does not stay open. The standard
// streams are never closed by it.
#pragma once

#include "platform/platform.h"

namespace irtl {

class ScopedHandle {
 public:
  explicit ScopedHandle(Platform& owner) : platform_(owner) {}
  ScopedHandle(Platform& owner, Handle handle) : platform_(owner), handle_(handle) {}
  ~ScopedHandle() { close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  Handle get() const { return handle_; }
  // Holds `handle` from now on; one held before is closed.
  void reset(Handle handle) {
    close();
    handle_ = handle;
  }
  // Hands the handle on to a caller that ends it itself (a commit, a close it must do); the
  // holder then holds none.
  Handle release() {
    Handle handle = handle_;
    handle_ = -1;
    return handle;
  }
  void close() {
    if (handle_ > kStderrHandle) platform_.close(handle_);
    handle_ = -1;
  }

 private:
  Platform& platform_;
  Handle handle_ = -1;
};

}  // namespace irtl
