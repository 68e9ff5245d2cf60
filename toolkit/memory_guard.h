// The last word on memory. The standard library reports memory that cannot be had by throwing
// std::bad_alloc; a program that let it escape would end on an abort signal, without a word and
// with a status that no script expects. Each library run that a program calls runs inside this
// guard instead, so that no exception leaves the library.
#pragma once

#include <new>

namespace irtl::toolkit {

// Returns what `run` returns; when memory runs out anywhere in it, what `outOfMemory` returns
// (it reports the fault and gives the program's exit code for it, or the outcome a library call
// documents for it).
template <typename Run, typename OutOfMemory>
auto guardMemory(Run&& run, OutOfMemory&& outOfMemory) -> decltype(run()) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

}  // namespace irtl::toolkit
