#include <string>

#include "compiler/irtc.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  std::string tail = irtl::commandTail(argc, argv);
  return irtl::runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
}
