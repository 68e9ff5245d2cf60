// --gif: an animated picture of the screen as the terminal view draws it at the --baud speed.
// The stream is what the terminal view writes to a terminal in 16 colours, a person pressing a
// key at each pause: each page on a cleared screen, row by row. Each cell shows from the byte
// that completes its glyph, at ten bits a byte; a frame is made at most each thirtieth of a
// second of the stream, and only where the picture changed, as the rectangle that changed;
// each page's last frame is held for --pause-hold. The frames are drawn as --png draws a
// picture and written as they are made: only the last frame's pixels are kept.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/gif_library.h"
#include "picture/gif_writer.h"
#include "picture/png_pixels.h"
#include "picture/screen_pixels.h"
#include "screen/screen.h"
#include "screen/text_sink.h"
#include "toolkit/output_sink.h"

namespace irtl::viewer {

struct ViewerRun;

// The output sink that giflib's pieces go into.
class GifSink final : public screen::TextSink {
 public:
  void put(std::string_view text) override { toolkit::putText(*sink, text); }
  toolkit::OutputSink* sink = nullptr;
};

struct GifPlayback {
  bool librariesTried = false;
  const char* missingLibrary = nullptr;  // the library that could not be loaded, and why
  const char* missingPackage = nullptr;
  picture::GifLibrary giflib;
  picture::Uncompress uncompress = nullptr;

  // Of the picture being made.
  uint32_t rows = 0;       // the tallest page's picture rows, found by reading the input first
  uint32_t rowHeight = 0;  // pixels
  GifSink sink;
  picture::GifWriter writer;
  std::vector<screen::Cell> terminal;  // what the terminal shows, `rows` rows of kColumns
  picture::ScreenPixels canvas;        // the picture as the frames so far have left it
  uint32_t dirtyFrom = 0;              // the rows of `terminal` changed since the last frame
  uint32_t dirtyTo = 0;
  uint64_t sent = 0;  // bytes of the stream so far
  uint64_t held = 0;  // hundredths of a second of the holds so far
  uint64_t tick = 0;  // the next thirtieth of a second of the stream a frame may come at
  // The last frame made, written once it is known how long it shows.
  bool pending = false;
  picture::GifRect pendingRect;
  uint64_t pendingStart = 0;  // hundredths of a second from the start
};

// Before the GIF's output is made: loads the libraries and finds the picture's size; false (the
// run's failure) when a library cannot be loaded or the picture would be too tall.
bool prepareGifPlayback(ViewerRun& run);
// Starts the GIF of the input in the run's output sink, once it is made.
bool startGifPlayback(ViewerRun& run);
// The frames of one page, drawn from a cleared screen, then its hold.
bool putGifPage(ViewerRun& run, const screen::Screen& page);
// The last frame, held, and the GIF's end.
bool finishGifPlayback(ViewerRun& run);

}  // namespace irtl::viewer
