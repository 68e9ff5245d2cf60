#include "viewer/source_compile.h"

#include <algorithm>
#include <vector>

#include "compiler/irtc.h"

namespace irtl::viewer {

namespace {

// Everything goes to the real platform but the standard output, where irtc writes the display
// file when no output file is named, and the standard error, which holds its messages.
class CapturingPlatform final : public Platform {
 public:
  // `guarded`: the name of a file to watch for among those opened; the first file opened is
  // the source unless `fromConsole`.
  CapturingPlatform(Platform& real, std::string_view guarded, bool fromConsole)
      : real_(real), guarded_(guarded), opens_(fromConsole ? 1 : 0) {}

  std::string output;
  std::string messages;
  OpenedOutput openedGuarded = OpenedOutput::kNone;

  // A run that ends with a fatal error leaves its files open (the irtc process ends with it);
  // the viewer goes on, so it closes them.
  void closeLeftOpen() {
    for (Handle handle : open_) real_.close(handle);
    open_.clear();
  }

  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override {
    OpenResult opened = remember(real_.openForReading(name, length, mode));
    if (opened.ok() && !guarded_.empty() && openedGuarded == OpenedOutput::kNone &&
        real_.namesOpenFile(opened.handle, reinterpret_cast<const uint8_t*>(guarded_.data()),
                            guarded_.size())) {
      openedGuarded = opens_ == 0 ? OpenedOutput::kSource : OpenedOutput::kIncludedOrCopied;
    }
    ++opens_;
    return opened;
  }
  OpenResult createOutput(const uint8_t* name, size_t length) override {
    return remember(real_.createOutput(name, length));
  }
  bool commitOutput(Handle handle) override {
    forget(handle);
    return real_.commitOutput(handle);
  }
  void discardOutputs() override { real_.discardOutputs(); }
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override {
    return real_.namesOpenFile(handle, name, length);
  }
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    return real_.read(handle, buffer, size);
  }
  WriteResult write(Handle handle, const uint8_t* data, size_t size) override {
    if (handle == kStdoutHandle || handle == kStderrHandle) {
      (handle == kStdoutHandle ? output : messages)
          .append(reinterpret_cast<const char*>(data), size);
      return {size, false};
    }
    return real_.write(handle, data, size);
  }
  SeekResult seekFromStart(Handle handle, uint64_t offset) override {
    return real_.seekFromStart(handle, offset);
  }
  SeekResult seekToEnd(Handle handle) override { return real_.seekToEnd(handle); }
  // The standard streams are the viewer's own; the compiler's end of them closes nothing.
  void close(Handle handle) override {
    if (handle <= kStderrHandle) return;
    forget(handle);
    real_.close(handle);
  }
  uint8_t* allocateBlock() override { return real_.allocateBlock(); }
  void releaseBlock(uint8_t* block) override { real_.releaseBlock(block); }

 private:
  OpenResult remember(OpenResult result) {
    if (result.ok() && result.handle > kStderrHandle) open_.push_back(result.handle);
    return result;
  }
  void forget(Handle handle) {
    open_.erase(std::remove(open_.begin(), open_.end(), handle), open_.end());
  }

  Platform& real_;
  std::string_view guarded_;  // the output name; empty when there is none to guard
  size_t opens_;
  std::vector<Handle> open_;  // at most the compiler's limit of files open at once
};

bool isWarning(std::string_view line) {
  return line.find("Warning:") != std::string_view::npos ||
         line.find("Cannot open INCLUDE file.") != std::string_view::npos ||
         line.find("Label position beyond") != std::string_view::npos ||
         line.find("Not enough memory to process all labels.") != std::string_view::npos;
}

// The compiler's messages end their lines with CR LF and ring the bell before the grave ones;
// here they are lines of their own without either.
void sortMessages(std::string_view messages, Compiled& compiled) {
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    if (end == std::string_view::npos) end = messages.size();
    std::string line;
    for (char c : messages.substr(start, end - start)) {
      if (c != '\r' && c != '\a') line.push_back(c);
    }
    start = end + 1;
    if (line.find("Aborting.") != std::string::npos && compiled.failure.empty()) {
      compiled.failure = line;
    } else if (isWarning(line)) {
      compiled.warnings.append(line).push_back('\n');
    }
  }
}

}  // namespace

bool compileSource(Platform& platform, std::string_view name, std::string_view output,
                   Compiled& compiled) {
  for (char c : name) {
    if (static_cast<uint8_t>(c) <= 0x20) return false;
  }
  // irtc reads the console when its input is named con.
  std::string_view tail = name == "-" ? std::string_view("con") : name;
  CapturingPlatform capturing(platform, output, name == "-");
  compiled.exitCode =
      runCompiler(capturing, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  capturing.closeLeftOpen();
  compiled.display = std::move(capturing.output);
  compiled.openedOutput = capturing.openedGuarded;
  sortMessages(capturing.messages, compiled);
  if (compiled.exitCode != kExitCompleted && compiled.failure.empty()) {
    compiled.failure = "the compiler stopped";
  }
  return true;
}

}  // namespace irtl::viewer
