// The real Platform on Windows, over the system's wide-character calls: names are UTF-8 to the
// tools and UTF-16 to the system, every byte is read and written as it stands (no text mode:
// the tools write their CR LF themselves), and a device name (nul, con, aux ...) is the device.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/windows_handles.h"
#include "platform/windows_outputs.h"
#include "platform/windows_watch.h"

namespace irtl {

class WindowsPlatform final : public Platform {
 public:
  // Takes the standard handles, and a console on the standard output or error shows what the
  // tools write as a terminal would (UTF-8, escape sequences) until the platform ends.
  WindowsPlatform();
  ~WindowsPlatform() override;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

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
  DoneResult watchFile(const uint8_t* name, size_t length) override;
  WatchResult waitForChange() override;
  uint32_t today() override;
  std::string currentDirectory() override;

 private:
  SeekResult seek(Handle handle, uint64_t offset, unsigned long method);
  KeyResult takeKey(bool timed, uint64_t deadline);

  windows::Handles handles_;
  windows::Outputs outputs_{handles_};  // discards what was not committed as the program ends
  windows::Watch watch_;
};

}  // namespace irtl
