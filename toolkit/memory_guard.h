// The last word on memory. The standard library reports memory that cannot be had by throwing
// std::bad_alloc; a program that let it escape would end on an abort signal, without a word and
// with a status that no script expects. Each program runs inside this guard instead.
#pragma once

#include <new>

namespace irtl::toolkit {

// Returns what `run` returns; when memory runs out anywhere in it, what `outOfMemory` returns
// (it reports the fault and gives the program's exit code for it).
template <typename Run, typename OutOfMemory>
int guardMemory(Run&& run, OutOfMemory&& outOfMemory) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

}  // namespace irtl::toolkit
