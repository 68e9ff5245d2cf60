#include "decompiler/irtldec.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::runDecompiler(platform, argc, argv);
}
