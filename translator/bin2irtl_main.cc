#include "platform/posix_platform.h"
#include "toolkit/memory_guard.h"
#include "translator/bin2irtl.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::toolkit::guardMemory(
      [&] { return irtl::runTranslator(platform, argc, argv); },
      [&] { return irtl::reportTranslatorOutOfMemory(platform, argc, argv); });
}
