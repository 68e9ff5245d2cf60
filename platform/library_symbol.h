// The functions of a shared library loaded at run time, each taken into a pointer of its own type.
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

// The functions of one library: `find("name", pointer)` for each.
struct LibraryFunctions {
  Platform& platform;
  const char* library;

  template <typename Function>
  bool operator()(const char* name, Function*& function) const {
    return findLibraryFunction(platform, library, name, function);
  }
};

}  // namespace irtl
