#include "platform/posix_platform.h"
#include "viewer/irtlview.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::runViewer(platform, argc, argv);
}
