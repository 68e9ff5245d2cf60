// Any bytes through the translator and then the compiler give back the same bytes.
#include <cstdlib>
#include <string>

#include "compiler/irtc.h"
#include "platform/memory_platform.h"
#include "translator/bin2irtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  MemoryPlatform platform;
  std::string input(reinterpret_cast<const char*>(data), size);
  platform.addFile("in.bin", input);
  const char* argv[] = {"bin2irtl", "in.bin", "in.irt"};
  if (runTranslator(platform, 3, argv) != 0) std::abort();
  std::string tail = "in.irt back.bin";
  if (runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size()) != 0) {
    std::abort();
  }
  if (*platform.file("back.bin") != input) std::abort();
  // The translation raises no warning.
  std::string banner_and_end = platform.stderrBytes();
  if (banner_and_end.find("Warning") != std::string::npos) std::abort();
  return 0;
}
