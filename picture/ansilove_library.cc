#include "picture/ansilove_library.h"

#include "platform/library_symbol.h"

namespace irtl::picture {

bool loadAnsilove(Platform& platform, AnsiloveLibrary& library) {
  const LibraryFunctions find{platform, kAnsiloveFile};
  return kPicturesBuilt && find("ansilove_init", library.init) &&
         find("ansilove_ansi", library.ansi) && find("ansilove_binary", library.binary) &&
         find("ansilove_clean", library.clean);
}

}  // namespace irtl::picture
