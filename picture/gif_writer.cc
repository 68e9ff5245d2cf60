#include "picture/gif_writer.h"

#include <string_view>
#include <vector>

#include "screen/palette.h"

namespace irtl::picture {

#if IRTL_PICTURES
namespace {

// giflib hands each piece of the file to this, which puts it where the caller asked.
int putBytes(GifFileType* file, const GifByteType* bytes, int length) {
  static_cast<screen::TextSink*>(file->UserData)
      ->put(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
  return length;
}

// The application extension that has a browser show the frames again and again.
bool putLoop(GifWriter& gif) {
  const GifLibrary& library = *gif.library;
  static constexpr GifByteType kLoopForever[3] = {1, 0, 0};
  return library.putExtensionLeader(gif.file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         library.putExtensionBlock(gif.file, 11, "NETSCAPE2.0") == GIF_OK &&
         library.putExtensionBlock(gif.file, 3, kLoopForever) == GIF_OK &&
         library.putExtensionTrailer(gif.file) == GIF_OK;
}

// A frame of at most kMaxGifDelay: its time, then its pixels, row by row.
bool putOneFrame(GifWriter& gif, const uint8_t* pixels, uint32_t stride, const GifRect& rect,
                 uint32_t centiseconds) {
  const GifLibrary& library = *gif.library;
  GraphicsControlBlock control;
  control.DisposalMode = DISPOSE_DO_NOT;  // the next frame is laid over this one
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(centiseconds);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  size_t size = library.controlToExtension(&control, extension);
  if (library.putExtension(gif.file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) !=
          GIF_OK ||
      library.putImage(gif.file, static_cast<int>(rect.x), static_cast<int>(rect.y),
                       static_cast<int>(rect.width), static_cast<int>(rect.height), false,
                       nullptr) != GIF_OK) {
    return false;
  }
  // giflib takes each line as writable, though it only reads it.
  std::vector<GifPixelType> line(rect.width);
  for (uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride + rect.x;
    line.assign(row, row + rect.width);
    if (library.putLine(gif.file, line.data(), static_cast<int>(rect.width)) != GIF_OK) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool startGif(GifWriter& gif, const GifLibrary& library, screen::TextSink& out, uint32_t width,
              uint32_t height) {
  gif = GifWriter{};
  gif.library = &library;
  int error = 0;
  gif.file = library.open(&out, putBytes, &error);
  if (gif.file == nullptr) return false;
  GifColorType colours[16];
  for (size_t i = 0; i < 16; ++i) {
    colours[i] = {static_cast<GifByteType>(screen::kPalette[i] >> 16),
                  static_cast<GifByteType>(screen::kPalette[i] >> 8),
                  static_cast<GifByteType>(screen::kPalette[i])};
  }
  ColorMapObject* palette = library.makeColours(16, colours);
  // The frames' times and the loop are of GIF89.
  library.setVersion(gif.file, true);
  bool started = palette != nullptr &&
                 library.putScreen(gif.file, static_cast<int>(width), static_cast<int>(height), 4,
                                   0, palette) == GIF_OK &&
                 putLoop(gif);
  if (palette != nullptr) library.freeColours(palette);
  gif.failed = !started;
  return started;
}

bool putGifFrame(GifWriter& gif, const uint8_t* pixels, uint32_t stride, const GifRect& rect,
                 uint32_t centiseconds) {
  if (gif.failed || gif.file == nullptr) return false;
  uint32_t first = centiseconds < kMaxGifDelay ? centiseconds : kMaxGifDelay;
  bool put = putOneFrame(gif, pixels, stride, rect, first);
  // A longer time goes on in frames of one pixel that stays as it is.
  for (uint32_t left = centiseconds - first; put && left != 0;) {
    uint32_t part = left < kMaxGifDelay ? left : kMaxGifDelay;
    put = putOneFrame(gif, pixels, stride, GifRect{rect.x, rect.y, 1, 1}, part);
    left -= part;
  }
  gif.failed = !put;
  return put;
}

bool endGif(GifWriter& gif) {
  if (gif.file == nullptr) return false;
  int error = 0;
  bool closed = gif.library->close(gif.file, &error) == GIF_OK;
  gif.file = nullptr;
  return closed && !gif.failed;
}

#else
// A build without pictures never has the library loaded, so nothing reaches here.
bool startGif(GifWriter&, const GifLibrary&, screen::TextSink&, uint32_t, uint32_t) {
  return false;
}
bool putGifFrame(GifWriter&, const uint8_t*, uint32_t, const GifRect&, uint32_t) {
  return false;
}
bool endGif(GifWriter&) {
  return false;
}
#endif

}  // namespace irtl::picture
