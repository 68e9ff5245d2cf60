// Any bytes through the decompiler and then the compiler give back the same bytes, and the
// source holds no control byte but TAB, LF and CR before LF.
#include <cstdlib>
#include <string>

#include "decompiler/irtldec.h"
#include "platform/memory_platform.h"
#include "testkit/in_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  MemoryPlatform platform;
  // Short reads put block ends anywhere, inside forms too.
  platform.limitReadSize(1 + size % 97);
  std::string input(reinterpret_cast<const char*>(data), size);
  platform.addFile("in.bin", input);
  const char* argv[] = {"irtldec", "in.bin", "in.irt"};
  if (runDecompiler(platform, 3, argv) != 0) std::abort();
  if (platform.openHandleCount() != 0) std::abort();

  const std::string& source = *platform.file("in.irt");
  for (size_t i = 0; i < source.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(source[i]);
    bool lineEnd = byte == '\r' && i + 1 < source.size() && source[i + 1] == '\n';
    if (byte < 0x20 && byte != '\t' && byte != '\n' && !lineEnd) std::abort();
  }

  testkit::Compiled back = testkit::compileFileInMemory(platform, "in.irt");
  if (back.exitCode != 0 || back.display != input) std::abort();
  // The source raises no warning.
  if (back.warned) std::abort();
  if (platform.openHandleCount() != 0) std::abort();
  return 0;
}
