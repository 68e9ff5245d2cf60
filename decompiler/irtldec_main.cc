#include "decompiler/irtldec.h"
#include "platform/system_platform.h"

int main(int argc, char** argv) {
  irtl::SystemPlatform platform;
  irtl::ProgramArguments arguments(argc, argv);
  return irtl::runDecompiler(platform, arguments.count(), arguments.values());
}
