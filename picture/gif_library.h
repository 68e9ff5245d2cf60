// giflib, which writes the animated GIF pictures, loaded when one is first wanted, as
// libansilove is: the programs that never write one never load it. A build without pictures
// (IRTL_PICTURES 0) never loads it either.
#pragma once

#include <cstddef>

#if IRTL_PICTURES
#include <gif_lib.h>
#else
struct GifFileType;
struct ColorMapObject;
struct GraphicsControlBlock;
struct GifColorType;
using GifByteType = unsigned char;
using GifPixelType = unsigned char;
using OutputFunc = int (*)(GifFileType*, const GifByteType*, int);
#endif

#include "platform/platform.h"

namespace irtl::picture {

// The library's file, as its runtime package (Debian's libgif7) installs it.
inline constexpr const char* kGifFile = "libgif.so.7";

struct GifLibrary {
  GifFileType* (*open)(void*, OutputFunc, int*) = nullptr;
  void (*setVersion)(GifFileType*, const bool) = nullptr;
  int (*putScreen)(GifFileType*, const int, const int, const int, const int,
                   const ColorMapObject*) = nullptr;
  int (*putExtensionLeader)(GifFileType*, const int) = nullptr;
  int (*putExtensionBlock)(GifFileType*, const int, const void*) = nullptr;
  int (*putExtensionTrailer)(GifFileType*) = nullptr;
  size_t (*controlToExtension)(const GraphicsControlBlock*, GifByteType*) = nullptr;
  int (*putExtension)(GifFileType*, const int, const int, const void*) = nullptr;
  int (*putImage)(GifFileType*, const int, const int, const int, const int, const bool,
                  const ColorMapObject*) = nullptr;
  int (*putLine)(GifFileType*, GifPixelType*, int) = nullptr;
  int (*close)(GifFileType*, int*) = nullptr;
  ColorMapObject* (*makeColours)(int, const GifColorType*) = nullptr;
  void (*freeColours)(ColorMapObject*) = nullptr;
};

// Finds the library's functions; false when it is not installed (or lacks one of them), or the
// build draws no pictures.
bool loadGiflib(Platform& platform, GifLibrary& library);

}  // namespace irtl::picture
