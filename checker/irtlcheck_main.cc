#include "checker/irtlcheck.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::runChecker(platform, argc, argv);
}
