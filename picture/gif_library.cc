#include "picture/gif_library.h"

#include "picture/ansilove_library.h"
#include "platform/library_symbol.h"

namespace irtl::picture {

bool loadGiflib(Platform& platform, GifLibrary& library) {
  const LibraryFunctions find{platform, kGifFile};
  return kPicturesBuilt && find("EGifOpen", library.open) &&
         find("EGifSetGifVersion", library.setVersion) &&
         find("EGifPutScreenDesc", library.putScreen) &&
         find("EGifPutExtensionLeader", library.putExtensionLeader) &&
         find("EGifPutExtensionBlock", library.putExtensionBlock) &&
         find("EGifPutExtensionTrailer", library.putExtensionTrailer) &&
         find("EGifGCBToExtension", library.controlToExtension) &&
         find("EGifPutExtension", library.putExtension) &&
         find("EGifPutImageDesc", library.putImage) && find("EGifPutLine", library.putLine) &&
         find("EGifCloseFile", library.close) && find("GifMakeMapObject", library.makeColours) &&
         find("GifFreeMapObject", library.freeColours);
}

}  // namespace irtl::picture
