#include "compiler/irtc.h"
#include "platform/system_platform.h"

int main(int argc, char** argv) {
  irtl::SystemPlatform platform;
  irtl::ProgramArguments arguments(argc, argv);
  int code = irtl::runCompiler(platform, arguments.count(), arguments.values());
  // A run that failed left its display file unfinished: it is removed here, as the program
  // ends, and the old file stays as it was.
  platform.discardOutputs();
  return code;
}
