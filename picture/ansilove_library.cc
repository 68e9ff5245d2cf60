#include "picture/ansilove_library.h"

#include "platform/library_symbol.h"

namespace irtl::picture {

namespace {

template <typename Function>
bool find(Platform& platform, const char* name, Function*& function) {
  return findLibraryFunction(platform, kAnsiloveFile, name, function);
}

}  // namespace

bool loadAnsilove(Platform& platform, AnsiloveLibrary& library) {
  return kPicturesBuilt && find(platform, "ansilove_init", library.init) &&
         find(platform, "ansilove_ansi", library.ansi) &&
         find(platform, "ansilove_binary", library.binary) &&
         find(platform, "ansilove_clean", library.clean);
}

}  // namespace irtl::picture
