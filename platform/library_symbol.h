// A function of a shared library loaded at run time, taken into a pointer of its own type.
#pragma once

#include "platform/platform.h"

namespace irtl {

// Sets `function` to `name` in the library file `library`; false when either cannot be had.
template <typename Function>
bool findLibraryFunction(Platform& platform, const char* library, const char* name,
                         Function*& function) {
  function = reinterpret_cast<Function*>(platform.librarySymbol(library, name));
  return function != nullptr;
}

}  // namespace irtl
