// An animated GIF written a frame at a time as the frames are made: the 16 PC colours as its
// palette (pixel value n is colour n of screen::kPalette), shown again and again, each frame a
// rectangle laid over the picture as it stands, shown for its time.
#pragma once

#include <cstdint>

#include "picture/gif_library.h"
#include "screen/text_sink.h"

namespace irtl::picture {

// A GIF is at most this wide and high, and shows a frame for at most this many hundredths of a
// second (a frame held longer is followed by frames that change nothing).
inline constexpr uint32_t kMaxGifSide = 65535;
inline constexpr uint32_t kMaxGifDelay = 65535;

struct GifRect {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;  // 0: nothing
  uint32_t height = 0;
};

struct GifWriter {
  const GifLibrary* library = nullptr;
  GifFileType* file = nullptr;  // null once ended, or when it could not be started
  bool failed = false;          // the library refused a part (it had no memory)
};

// The GIF's start, of `width` by `height` pixels, into `out`. False when the library cannot
// start it.
bool startGif(GifWriter& gif, const GifLibrary& library, screen::TextSink& out, uint32_t width,
              uint32_t height);
// The rectangle `rect` of `pixels` (a picture `stride` pixels wide, a byte of 0 to 15 each),
// shown for `centiseconds`. False once any part has failed.
bool putGifFrame(GifWriter& gif, const uint8_t* pixels, uint32_t stride, const GifRect& rect,
                 uint32_t centiseconds);
// The GIF's end; the library's file is given back whatever came before. False when the end
// could not be written or a part failed before.
bool endGif(GifWriter& gif);

}  // namespace irtl::picture
