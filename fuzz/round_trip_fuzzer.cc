// Any bytes through the translator and then the compiler give back the same bytes.
#include <cstdlib>
#include <string>

#include "platform/memory_platform.h"
#include "testkit/in_memory.h"
#include "translator/bin2irtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  MemoryPlatform platform;
  std::string input(reinterpret_cast<const char*>(data), size);
  platform.addFile("in.bin", input);
  const char* argv[] = {"bin2irtl", "in.bin", "in.irt"};
  if (runTranslator(platform, 3, argv) != 0) std::abort();
  testkit::Compiled back = testkit::compileFileInMemory(platform, "in.irt");
  if (back.exitCode != 0 || back.display != input) std::abort();
  // The translation raises no warning.
  if (back.warned) std::abort();
  return 0;
}
