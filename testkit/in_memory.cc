#include "testkit/in_memory.h"

#include <memory>
#include <string>
#include <utility>

#include "compiler/compile.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"

namespace irtl::testkit {

namespace {

class Display final : public DisplaySink {
 public:
  void take(const uint8_t* bytes, size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
  }
  std::string text;
};

class WarningSeen final : public CompileObserver {
 public:
  bool needsPlaces() const override { return false; }
  void warningWritten(const SourcePosition&, CompileWarning, std::string_view) override {
    seen = true;
  }
  bool seen = false;
};

}  // namespace

Compiled compileInMemory(std::string_view source) {
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(source));
  return compileFileInMemory(platform, "in.irt");
}

Compiled compileFileInMemory(MemoryPlatform& platform, std::string_view name) {
  Display display;
  WarningSeen warnings;
  CompileRequest request;
  request.source.name = name;
  request.display = &display;
  request.observer = &warnings;
  request.writeMessages = true;
  CompileResult result = compile(platform, request);
  Compiled compiled;
  compiled.exitCode = result.exitCode;
  if (result.outcome == CompileOutcome::kCompleted) compiled.display = std::move(display.text);
  compiled.messages = platform.stderrBytes();
  compiled.warned = warnings.seen;
  return compiled;
}

void showDisplay(screen::Screen& shown, const screen::ViewSettings& settings,
                 std::string_view display) {
  auto source = std::make_unique<display::ByteSource>();
  display::startSourceOver(*source, reinterpret_cast<const uint8_t*>(display.data()),
                           display.size());
  display::Decoder decoder;
  display::startDecoder(decoder, *source);
  screen::startScreen(shown, settings);
  display::Item item;
  while (display::nextItem(decoder, item) == display::DecodeResult::kItem) {
    screen::applyItem(shown, item);
  }
}

}  // namespace irtl::testkit
