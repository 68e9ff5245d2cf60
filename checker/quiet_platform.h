// The platform a check compiles over: files are read as the compiler reads them, but nothing is
// written: the display file and the compiler's messages are only counted.
#pragma once

#include <cstdint>

#include "platform/forwarding_platform.h"

namespace irtl::checker {

class QuietPlatform final : public ForwardingPlatform {
 public:
  explicit QuietPlatform(Platform& real) : ForwardingPlatform(real) {}

  uint64_t outputBytes() const { return outputBytes_; }

  OpenResult createOutput(const uint8_t*, size_t) override { return {-1, kAccessDenied}; }
  bool commitOutput(Handle) override { return false; }
  void discardOutputs() override {}
  WriteResult write(Handle handle, const uint8_t*, size_t size) override {
    if (handle == kStdoutHandle) outputBytes_ += size;
    return {size, false};
  }
  // The standard streams are the checker's own.
  void close(Handle handle) override {
    if (handle > kStderrHandle) ForwardingPlatform::close(handle);
  }

 private:
  uint64_t outputBytes_ = 0;
};

}  // namespace irtl::checker
