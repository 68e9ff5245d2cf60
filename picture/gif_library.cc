#include "picture/gif_library.h"

#include "picture/ansilove_library.h"

namespace irtl::picture {

namespace {

template <typename Function>
bool find(Platform& platform, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(platform.librarySymbol(kGifFile, name));
  return function != nullptr;
}

}  // namespace

bool loadGiflib(Platform& platform, GifLibrary& library) {
  return kPicturesBuilt && find(platform, "EGifOpen", library.open) &&
         find(platform, "EGifSetGifVersion", library.setVersion) &&
         find(platform, "EGifPutScreenDesc", library.putScreen) &&
         find(platform, "EGifPutExtensionLeader", library.putExtensionLeader) &&
         find(platform, "EGifPutExtensionBlock", library.putExtensionBlock) &&
         find(platform, "EGifPutExtensionTrailer", library.putExtensionTrailer) &&
         find(platform, "EGifGCBToExtension", library.controlToExtension) &&
         find(platform, "EGifPutExtension", library.putExtension) &&
         find(platform, "EGifPutImageDesc", library.putImage) &&
         find(platform, "EGifPutLine", library.putLine) &&
         find(platform, "EGifCloseFile", library.close) &&
         find(platform, "GifMakeMapObject", library.makeColours) &&
         find(platform, "GifFreeMapObject", library.freeColours);
}

}  // namespace irtl::picture
