// Shared pieces of the viewer tests: IRTL compiled in memory, and screens made from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"
#include "viewer/screen.h"

namespace irtl::viewer::testing {

// The display file irtc makes of `source`.
inline std::string compileIrtl(std::string_view source) {
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(source));
  std::string_view tail = "in.irt out.bin";
  int code = runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  EXPECT_EQ(code, kExitCompleted) << platform.stderrBytes();
  const std::string* out = platform.file("out.bin");
  return out != nullptr ? *out : std::string();
}

// The screen after every item of `display`.
inline void showDisplay(Screen& screen, const ViewSettings& settings, const std::string& display) {
  static display::ByteSource source;  // large; one is enough for a test program
  display::startSourceOver(source, reinterpret_cast<const uint8_t*>(display.data()),
                           display.size());
  display::Decoder decoder;
  display::startDecoder(decoder, source);
  startScreen(screen, settings);
  display::Item item;
  while (display::nextItem(decoder, item) == display::DecodeResult::kItem) {
    applyItem(screen, item);
  }
}

inline void showIrtl(Screen& screen, const ViewSettings& settings, std::string_view source) {
  showDisplay(screen, settings, compileIrtl(source));
}

// `count` bytes of text with no byte equal to its neighbour (no runs, so no repeats).
inline std::string pattern(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>('a' + i % 26));
  return out;
}

// A run of argument strings as argv, with the program name first.
struct Arguments {
  std::vector<std::string> words;
  std::vector<const char*> pointers;
  explicit Arguments(std::vector<std::string> list) : words(std::move(list)) {
    words.insert(words.begin(), "irtlview");
    for (const std::string& word : words) pointers.push_back(word.c_str());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words.size()); }
  const char* const* argv() const { return pointers.data(); }
};

}  // namespace irtl::viewer::testing
