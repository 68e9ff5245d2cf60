// The platform a check compiles over: files are read as the compiler reads them, but nothing is
// written: the display file and the compiler's messages are only counted.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace irtl::checker {

class QuietPlatform final : public Platform {
 public:
  explicit QuietPlatform(Platform& real) : real_(real) {}

  uint64_t outputBytes() const { return outputBytes_; }

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override {
    return real_.openForReading(name, length, mode);
  }
  OpenResult createOutput(const uint8_t*, size_t) override { return {-1, kAccessDenied}; }
  bool commitOutput(Handle) override { return false; }
  void discardOutputs() override {}
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override {
    return real_.namesOpenFile(handle, name, length);
  }
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    return real_.read(handle, buffer, size);
  }
  WriteResult write(Handle handle, const uint8_t*, size_t size) override {
    if (handle == kStdoutHandle) outputBytes_ += size;
    return {size, false};
  }
  SeekResult seekFromStart(Handle handle, uint64_t offset) override {
    return real_.seekFromStart(handle, offset);
  }
  SeekResult seekToEnd(Handle handle) override { return real_.seekToEnd(handle); }
  void close(Handle handle) override {
    if (handle > kStderrHandle) real_.close(handle);
  }
  uint8_t* allocateBlock() override { return real_.allocateBlock(); }
  void releaseBlock(uint8_t* block) override { real_.releaseBlock(block); }

 private:
  Platform& real_;
  uint64_t outputBytes_ = 0;
};

}  // namespace irtl::checker
