// Shared by the tests and the fuzzer: a platform in front of another (the in-memory one) that
// loads shared libraries as the real platform does, so that art packs are read through the
// real libarchive while every file stays in memory.
#pragma once

#include "platform/forwarding_platform.h"
#include "platform/system_platform.h"

namespace irtl::ansi {

class WithLibraries final : public ForwardingPlatform {
 public:
  explicit WithLibraries(Platform& files) : ForwardingPlatform(files) {}
  void* librarySymbol(const char* library, const char* symbol) override {
    return real_.librarySymbol(library, symbol);
  }

 private:
  SystemPlatform real_;
};

}  // namespace irtl::ansi
