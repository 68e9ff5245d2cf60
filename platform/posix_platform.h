// The real Platform, over POSIX system calls.
#pragma once

#include "platform/platform.h"
#include "platform/posix_outputs.h"

namespace irtl {

class PosixPlatform final : public Platform {
 public:
  // Ignores SIGPIPE, so that writing to a closed pipe is an error the tools report, and keeps
  // closed standard descriptors from being reused by the files the tools open.
  PosixPlatform();
  // Discards the outputs not committed: a program whose run failed leaves the old files.
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override;
  OpenResult createOutput(const uint8_t* name, size_t length) override;
  bool commitOutput(Handle handle) override;
  void discardOutputs() override;
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override;
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override;
  WriteResult write(Handle handle, const uint8_t* data, size_t size) override;
  SeekResult seekFromStart(Handle handle, uint64_t offset) override;
  SeekResult seekToEnd(Handle handle) override;
  void close(Handle handle) override;
  uint8_t* allocateBlock() override;
  void releaseBlock(uint8_t* block) override;

 private:
  posix::Outputs outputs_;
};

}  // namespace irtl
