#include "ansi/ans2irtl.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::runAnsiConverter(platform, argc, argv);
}
