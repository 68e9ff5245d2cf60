// A platform in front of another: every file call goes on to the one behind it, unless the
// platform in front takes that call itself, and so does the question of where relative names go
// (the current directory). What a program uses besides files (a terminal, the environment,
// libraries, watches) is not passed on: a wrapper answers as a platform without them would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace irtl {

class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& real) : real_(real) {}

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override {
    return real_.openForReading(name, length, mode);
  }
  OpenResult createOutput(const uint8_t* name, size_t length) override {
    return real_.createOutput(name, length);
  }
  DoneResult commitOutput(Handle handle) override { return real_.commitOutput(handle); }
  WaitingResult closeWaitingOutput(Handle handle) override {
    return real_.closeWaitingOutput(handle);
  }
  DoneResult finishWaitingOutput(uint64_t waiting, bool commit) override {
    return real_.finishWaitingOutput(waiting, commit);
  }
  void discardOutputs() override { real_.discardOutputs(); }
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override {
    return real_.namesOpenFile(handle, name, length);
  }
  bool isRegularFile(Handle handle) override { return real_.isRegularFile(handle); }
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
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
  DoneResult makeDirectories(const uint8_t* name, size_t length) override {
    return real_.makeDirectories(name, length);
  }
  std::string reasonText(Reason reason) override { return real_.reasonText(reason); }
  uint8_t* allocateBlock() override { return real_.allocateBlock(); }
  void releaseBlock(uint8_t* block) override { real_.releaseBlock(block); }
  std::string currentDirectory() override { return real_.currentDirectory(); }

 protected:
  // The platform behind this one.
  Platform& real() { return real_; }

 private:
  Platform& real_;
};

}  // namespace irtl
