// For tests of what a program does when memory runs out in the middle of a run: a platform in
// front of another that, from a given read on, throws std::bad_alloc as the standard library
// does when an allocation fails.
#pragma once

#include <cstddef>
#include <new>

#include "platform/platform.h"

namespace irtl {

class ExhaustingPlatform final : public Platform {
 public:
  // The first `reads` reads succeed; every later one throws.
  ExhaustingPlatform(Platform& real, size_t reads) : real_(real), readsLeft_(reads) {}

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override {
    return real_.openForReading(name, length, mode);
  }
  OpenResult createOutput(const uint8_t* name, size_t length) override {
    return real_.createOutput(name, length);
  }
  bool commitOutput(Handle handle) override { return real_.commitOutput(handle); }
  void discardOutputs() override { real_.discardOutputs(); }
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override {
    return real_.namesOpenFile(handle, name, length);
  }
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    if (readsLeft_ == 0) throw std::bad_alloc();
    --readsLeft_;
    return real_.read(handle, buffer, size);
  }
  WriteResult write(Handle handle, const uint8_t* data, size_t size) override {
    return real_.write(handle, data, size);
  }
  SeekResult seekFromStart(Handle handle, uint64_t offset) override {
    return real_.seekFromStart(handle, offset);
  }
  SeekResult seekToEnd(Handle handle) override { return real_.seekToEnd(handle); }
  void close(Handle handle) override { real_.close(handle); }
  uint8_t* allocateBlock() override { return real_.allocateBlock(); }
  void releaseBlock(uint8_t* block) override { real_.releaseBlock(block); }

 private:
  Platform& real_;
  size_t readsLeft_;
};

}  // namespace irtl
