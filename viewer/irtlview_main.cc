#include "platform/system_platform.h"
#include "viewer/irtlview.h"

int main(int argc, char** argv) {
  irtl::SystemPlatform platform;
  irtl::ProgramArguments arguments(argc, argv);
  return irtl::runViewer(platform, arguments.count(), arguments.values());
}
