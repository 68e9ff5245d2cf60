// The real Platform, over POSIX system calls.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_blocks.h"
#include "platform/posix_outputs.h"
#include "platform/posix_watch.h"

namespace irtl {

class PosixPlatform final : public Platform {
 public:
  // Ignores SIGPIPE, so that writing to a closed pipe is a failure the tools see (EPIPE) and
  // answer each in its own way (irtc and bin2irtl report it, the others end quietly), and keeps
  // closed standard descriptors from being reused by the files the tools open.
  PosixPlatform();
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override;
  OpenResult createOutput(const uint8_t* name, size_t length) override;
  DoneResult commitOutput(Handle handle) override;
  WaitingResult closeWaitingOutput(Handle handle) override;
  DoneResult finishWaitingOutput(uint64_t waiting, bool commit) override;
  void discardOutputs() override;
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override;
  bool isRegularFile(Handle handle) override;
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override;
  WriteResult write(Handle handle, const uint8_t* data, size_t size) override;
  SeekResult seekFromStart(Handle handle, uint64_t offset) override;
  SeekResult seekToEnd(Handle handle) override;
  void close(Handle handle) override;
  DoneResult makeDirectories(const uint8_t* name, size_t length) override;
  std::string reasonText(Reason reason) override;
  uint8_t* allocateBlock() override;
  void releaseBlock(uint8_t* block) override;

  bool isTerminal(Handle handle) override;
  bool environmentVariable(std::string_view name, std::string& value) override;
  KeyResult readKey() override;
  uint64_t monotonicMicroseconds() override;
  KeyResult waitUntil(uint64_t deadline, bool forKey) override;
  void* librarySymbol(const char* library, const char* symbol) override;
  DoneResult watchFile(const uint8_t* name, size_t length) override;
  WatchResult waitForChange() override;
  uint32_t today() override;
  std::string currentDirectory() override;

 private:
  struct Library {
    std::string name;
    void* handle = nullptr;  // nullptr: it could not be loaded
  };
  posix::Outputs outputs_;  // discards what was not committed as the program ends
  posix::Watch watch_;
  std::vector<Library> libraries_;
  posix::Blocks blocks_;
};

}  // namespace irtl
