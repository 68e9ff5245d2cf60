#include "picture/ansilove_library.h"

namespace irtl::picture {

namespace {

template <typename Function>
bool find(Platform& platform, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(platform.librarySymbol(kAnsiloveFile, name));
  return function != nullptr;
}

}  // namespace

bool loadAnsilove(Platform& platform, AnsiloveLibrary& library) {
  return kPicturesBuilt && find(platform, "ansilove_init", library.init) &&
         find(platform, "ansilove_ansi", library.ansi) &&
         find(platform, "ansilove_binary", library.binary) &&
         find(platform, "ansilove_clean", library.clean);
}

}  // namespace irtl::picture
