#include "platform/system_platform.h"
#include "translator/bin2irtl.h"

int main(int argc, char** argv) {
  irtl::SystemPlatform platform;
  irtl::ProgramArguments arguments(argc, argv);
  return irtl::runTranslator(platform, arguments.count(), arguments.values());
}
