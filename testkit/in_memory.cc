#include "testkit/in_memory.h"

#include <memory>

#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"

namespace irtl::testkit {

Compiled compileInMemory(std::string_view source) {
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(source));
  std::string_view tail = "in.irt out.bin";
  Compiled compiled;
  compiled.exitCode =
      runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  if (const std::string* out = platform.file("out.bin")) compiled.display = *out;
  compiled.messages = platform.stderrBytes();
  compiled.warned = compiled.messages.find("Warning") != std::string::npos ||
                    compiled.messages.find("Cannot open") != std::string::npos ||
                    compiled.messages.find("Label position") != std::string::npos ||
                    compiled.messages.find("Not enough memory to process") != std::string::npos;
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
