// irtlview -C DIR: the run as if it had been started in DIR. Every name the run opens, creates,
// compares or watches (the inputs, a source's includes and copies, the outputs, -o's directory)
// is taken from DIR when it is relative, by the compiler's rule (nameInDirectory), while the
// messages name them as given; everything else passes on to the platform behind unchanged.
#pragma once

#include <string>

#include "platform/forwarding_platform.h"

namespace irtl::viewer {

class RunInDirectory final : public ForwardingPlatform {
 public:
  RunInDirectory(Platform& real, std::string directory)
      : ForwardingPlatform(real), directory_(std::move(directory)) {}

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override;
  OpenResult createOutput(const uint8_t* name, size_t length) override;
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override;
  DoneResult makeDirectories(const uint8_t* name, size_t length) override;
  DoneResult watchFile(const uint8_t* name, size_t length) override;
  std::string currentDirectory() override;

  // What the run uses besides files is the platform's behind.
  bool isTerminal(Handle handle) override { return real().isTerminal(handle); }
  bool environmentVariable(std::string_view name, std::string& value) override {
    return real().environmentVariable(name, value);
  }
  KeyResult readKey() override { return real().readKey(); }
  uint64_t monotonicMicroseconds() override { return real().monotonicMicroseconds(); }
  KeyResult waitUntil(uint64_t deadline, bool forKey) override {
    return real().waitUntil(deadline, forKey);
  }
  void* librarySymbol(const char* library, const char* symbol) override {
    return real().librarySymbol(library, symbol);
  }
  WatchResult waitForChange() override { return real().waitForChange(); }
  uint32_t today() override { return real().today(); }

 private:
  // The name in the directory, held until the next call.
  const std::string& inDirectory(const uint8_t* name, size_t length);

  std::string directory_;
  std::string name_;
};

}  // namespace irtl::viewer
