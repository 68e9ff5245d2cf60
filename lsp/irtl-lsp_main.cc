#include "lsp/irtl-lsp.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  return irtl::runLanguageServer(platform, argc, argv);
}
