// For tests of what a program does when memory runs out in the middle of a run: a platform in
// front of another that, from a given read on, throws std::bad_alloc as the standard library
// does when an allocation fails.
#pragma once

#include <cstddef>
#include <new>

#include "platform/forwarding_platform.h"

namespace irtl {

class ExhaustingPlatform final : public ForwardingPlatform {
 public:
  // The first `reads` reads succeed; every later one throws.
  ExhaustingPlatform(Platform& real, size_t reads) : ForwardingPlatform(real), readsLeft_(reads) {}

  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    if (readsLeft_ == 0) throw std::bad_alloc();
    --readsLeft_;
    return ForwardingPlatform::read(handle, buffer, size);
  }

 private:
  size_t readsLeft_;
};

}  // namespace irtl
