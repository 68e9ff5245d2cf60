#include "viewer/gif_output.h"

#include <algorithm>
#include <string>

#include "screen/render.h"
#include "toolkit/program_files.h"
#include "viewer/irtlview.h"
#include "viewer/view_run.h"

namespace irtl::viewer {

namespace {

using picture::GifRect;

constexpr uint64_t kFramesPerSecond = 30;
// Browsers show a frame shorter than this for a tenth of a second: such a frame is made one
// with the next.
constexpr uint64_t kShortestFrame = 2;
// The rows of the terminal handed to libansilove at a time.
constexpr uint32_t kRowsDrawnTogether = 32;

std::string_view outputLabel(const ViewerRun& run) {
  std::string_view name = run.outputName;
  return name.empty() || name == toolkit::kStandardStream ? toolkit::kStdoutLabel : name;
}

// Time is counted in thirtieths of a modem's bit time (a byte is 300 of them, a thirtieth of a
// second `baud`), so that both the bytes and the frames fall on whole units; shown, it is
// rounded to the nearest hundredth of a second. Each frame lasts from its start to the next
// one's, so that the rounding never adds up.
uint64_t unitsOfBytes(uint64_t bytes) {
  return bytes * 10 * kFramesPerSecond;
}
uint64_t roundedCentiseconds(uint64_t units, uint64_t baud) {
  return (units * 20 + 3 * baud) / (6 * baud);
}

screen::RenderSettings streamSettings(const ViewerRun& run) {
  screen::RenderSettings settings;
  settings.ice = iceColours(run);
  settings.showCodes = false;
  return settings;
}

GifRect joined(const GifRect& a, const GifRect& b) {
  uint32_t x = std::min(a.x, b.x);
  uint32_t y = std::min(a.y, b.y);
  uint32_t right = std::max(a.x + a.width, b.x + b.width);
  uint32_t bottom = std::max(a.y + a.height, b.y + b.height);
  return {x, y, right - x, bottom - y};
}

bool drawFailed(ViewerRun& run, picture::Drawn drawn) {
  if (drawn == picture::Drawn::kNoMemory) {
    fail(run, kViewerInputFailed, "not enough memory", {});
  } else {
    fail(run, kViewerOutputFailed, "libansilove could not draw", outputLabel(run));
  }
  return false;
}

bool writePending(ViewerRun& run, uint64_t until) {
  GifPlayback& gif = run.gif;
  if (!gif.pending) return true;
  gif.pending = false;
  if (picture::putGifFrame(gif.writer, gif.canvas.pixels.data(), gif.canvas.width, gif.pendingRect,
                           static_cast<uint32_t>(until - gif.pendingStart))) {
    return true;
  }
  fail(run, kViewerInputFailed, "not enough memory", {});
  return false;
}

// The pixels of `count` rows of the terminal from row `from`, as drawScreen draws them: each
// row's pixels are its own cells'.
picture::Drawn drawRows(ViewerRun& run, uint32_t from, uint32_t count,
                        picture::ScreenPixels& drawn) {
  GifPlayback& gif = run.gif;
  screen::Screen strip;
  screen::startScreenOfRows(strip, run.line.view, count);
  for (uint32_t row = 0; row < count; ++row) {
    const screen::Cell* cells = gif.terminal.data() + size_t{from + row} * screen::kColumns;
    std::copy(cells, cells + screen::kColumns, screen::writableRow(strip, row));
  }
  picture::Drawn result =
      picture::drawPixels(run.ansilove, gif.uncompress, strip, drawingOptionsOf(run), drawn);
  if (result == picture::Drawn::kDrawn &&
      (drawn.width != gif.canvas.width || drawn.height != count * gif.rowHeight)) {
    result = picture::Drawn::kFailed;
  }
  return result;
}

// The picture as the stream has drawn it at `units`: a frame of the rectangle that changed,
// unless nothing did. The rows that changed are drawn a few at a time, so that a page that
// changes whole (at a clear) takes no more memory than a few rows of its picture.
bool framePoint(ViewerRun& run, uint64_t units) {
  GifPlayback& gif = run.gif;
  if (gif.dirtyFrom >= gif.dirtyTo) return true;
  uint32_t first = gif.dirtyFrom;
  uint32_t last = gif.dirtyTo;
  gif.dirtyFrom = gif.rows;
  gif.dirtyTo = 0;
  uint64_t start = roundedCentiseconds(units, run.line.baud) + gif.held;
  bool changedAny = false;
  GifRect changed;
  picture::ScreenPixels drawn;
  for (uint32_t from = first; from < last; from += kRowsDrawnTogether) {
    uint32_t count = std::min(kRowsDrawnTogether, last - from);
    picture::Drawn result = drawRows(run, from, count, drawn);
    if (result != picture::Drawn::kDrawn) return drawFailed(run, result);
    uint32_t top = from * gif.rowHeight;
    // The rectangle of the pixels that differ.
    uint32_t left = drawn.width, right = 0, upper = drawn.height, lower = 0;
    for (uint32_t y = 0; y < drawn.height; ++y) {
      const uint8_t* now = drawn.pixels.data() + size_t{y} * drawn.width;
      const uint8_t* before = gif.canvas.pixels.data() + size_t{top + y} * gif.canvas.width;
      for (uint32_t x = 0; x < drawn.width; ++x) {
        if (now[x] == before[x]) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        upper = std::min(upper, y);
        lower = std::max(lower, y + 1);
      }
    }
    if (left >= right) continue;
    // The frame before is written (from the picture as it left it) before this one changes
    // the picture, unless it is too short to stand alone.
    if (!changedAny && gif.pending && start >= gif.pendingStart + kShortestFrame &&
        !writePending(run, start)) {
      return false;
    }
    GifRect part = {left, top + upper, right - left, lower - upper};
    changed = changedAny ? joined(changed, part) : part;
    changedAny = true;
    std::copy(drawn.pixels.begin(), drawn.pixels.end(),
              gif.canvas.pixels.begin() + ptrdiff_t{top} * gif.canvas.width);
  }
  if (!changedAny) return true;
  if (gif.pending) {
    gif.pendingRect = joined(gif.pendingRect, changed);
  } else {
    gif.pending = true;
    gif.pendingRect = changed;
    gif.pendingStart = start;
  }
  return true;
}

// The frames of every thirtieth of a second before the `bytes`-th byte of the stream comes.
bool framesBefore(ViewerRun& run, uint64_t bytes) {
  GifPlayback& gif = run.gif;
  uint64_t baud = run.line.baud;
  while (gif.tick * baud < unitsOfBytes(bytes)) {
    if (!framePoint(run, gif.tick * baud)) return false;
    ++gif.tick;
  }
  return true;
}

void markDirty(GifPlayback& gif, uint32_t from, uint32_t to) {
  gif.dirtyFrom = std::min(gif.dirtyFrom, from);
  gif.dirtyTo = std::max(gif.dirtyTo, to);
}

// Row `row` of the terminal takes `count` cells (the rest of the row blank).
void takeRow(GifPlayback& gif, uint32_t row, const screen::Cell* cells, uint32_t count) {
  screen::Cell* shown = gif.terminal.data() + size_t{row} * screen::kColumns;
  bool changed = false;
  for (uint32_t column = 0; column < screen::kColumns; ++column) {
    screen::Cell cell = column < count ? cells[column] : screen::Cell{};
    if (shown[column] == cell) continue;
    shown[column] = cell;
    changed = true;
  }
  if (changed) markDirty(gif, row, row + 1);
}

// The bytes of the art that have come by the `tick`-th thirtieth of a second.
uint64_t bytesBy(uint64_t tick, uint64_t baud) {
  return tick * baud / unitsOfBytes(1);
}

// The terminal shows the art's screen as it stands (the rows the picture holds); the animation
// is started at the art's first byte. False once the run has stopped.
bool followArt(ViewerRun& run, const ansi::AnsiScreen& art) {
  if (run.stop || (!run.documentStarted && !startDocument(run))) return false;
  GifPlayback& gif = run.gif;
  // Rows the art no longer has (it was cleared) are blank again.
  uint32_t rows = std::min(gif.rows, std::max(art.rows, gif.artRows));
  gif.artRows = art.rows;
  uint32_t columns = std::min(art.width, screen::kColumns);
  screen::Cell cells[screen::kColumns];
  for (uint32_t row = 0; row < rows; ++row) {
    uint32_t count = row < art.rows ? columns : 0;
    for (uint32_t column = 0; column < count; ++column) {
      cells[column] = ansi::ansiCell(art, row, column);
    }
    takeRow(gif, row, cells, count);
  }
  return true;
}

}  // namespace

bool prepareGifPlayback(ViewerRun& run) {
  GifPlayback& gif = run.gif;
  // A build without pictures says so as it does for --png, and loads no library.
  if (!picture::kPicturesBuilt) return loadAnsilove(run);
  if (!gif.librariesTried) {
    gif.librariesTried = true;
    gif.uncompress = reinterpret_cast<picture::Uncompress>(
        run.platform->librarySymbol(picture::kZlibFile, "uncompress"));
    if (!picture::loadGiflib(*run.platform, gif.giflib)) {
      gif.missingLibrary = picture::kGifFile;
      gif.missingPackage = "the library cannot be loaded (Debian's package libgif7)";
    } else if (gif.uncompress == nullptr) {
      gif.missingLibrary = picture::kZlibFile;
      gif.missingPackage = "the library cannot be loaded (Debian's package zlib1g)";
    }
  }
  if (gif.missingLibrary != nullptr) {
    fail(run, kViewerOutputFailed, "cannot write animated pictures:", gif.missingLibrary,
         gif.missingPackage);
    return false;
  }
  if (!loadAnsilove(run)) return false;
  picture::DrawingOptions options = drawingOptionsOf(run);
  gif.rows = std::max<uint32_t>(run.gifRows, 1);
  gif.rowHeight = static_cast<uint32_t>(picture::pictureHeight(1, options));
  uint64_t height = picture::pictureHeight(gif.rows, options);
  uint32_t most =
      std::min<uint32_t>(picture::kMaxGifSide / gif.rowHeight, picture::maxPictureRows(options));
  if (height > picture::kMaxGifSide || gif.rows > most) {
    fail(run, kViewerOutputFailed, "cannot draw", outputLabel(run),
         "the page has " + std::to_string(gif.rows) + " rows; a GIF picture holds at most " +
             std::to_string(most) + " (" + std::to_string(picture::kMaxGifSide) + " pixels high)");
    return false;
  }
  gif.canvas.width = picture::pictureWidth(options);
  gif.canvas.height = static_cast<uint32_t>(height);
  return true;
}

bool startGifPlayback(ViewerRun& run) {
  GifPlayback& gif = run.gif;
  gif.terminal.assign(size_t{gif.rows} * screen::kColumns, screen::Cell{});
  gif.canvas.pixels.assign(size_t{gif.canvas.width} * gif.canvas.height, 0);
  gif.dirtyFrom = gif.rows;
  gif.dirtyTo = 0;
  gif.sent = gif.held = gif.tick = 0;
  gif.artRows = 0;
  gif.sink.sink = &run.output;
  if (!picture::startGif(gif.writer, gif.giflib, gif.sink, gif.canvas.width, gif.canvas.height)) {
    picture::endGif(gif.writer);
    fail(run, kViewerInputFailed, "not enough memory", {});
    return false;
  }
  // The first frame is the whole picture, black, as a terminal is before anything comes.
  gif.pending = true;
  gif.pendingRect = {0, 0, gif.canvas.width, gif.canvas.height};
  gif.pendingStart = 0;
  return true;
}

void GifArtWatcher::reached(const ansi::AnsiScreen& art, uint64_t bytes) {
  next = UINT64_MAX;
  if (!followArt(*run, art)) return;
  GifPlayback& gif = run->gif;
  uint64_t baud = run->line.baud;
  if (!framePoint(*run, gif.tick * baud)) return;
  // The next thirtieth of a second by which more of the art has come.
  do {
    ++gif.tick;
  } while (bytesBy(gif.tick, baud) <= bytes);
  next = bytesBy(gif.tick, baud);
}

void GifArtWatcher::ended(const ansi::AnsiScreen& art) {
  next = UINT64_MAX;
  if (followArt(*run, art)) run->gif.sent = art.offset;
}

bool putGifPage(ViewerRun& run, const screen::Screen& page) {
  GifPlayback& gif = run.gif;
  if (gif.followsArt) {
    // The art as its reader finished it, once its last byte has come, held.
    screen::Cell cells[screen::kColumns];
    for (uint32_t row = 0; row < std::min(gif.rows, page.rows); ++row) {
      for (uint32_t column = 0; column < screen::kColumns; ++column) {
        cells[column] = screen::cellAt(page, row, column);
      }
      takeRow(gif, row, cells, screen::kColumns);
    }
    if (!framePoint(run, unitsOfBytes(gif.sent))) return false;
    gif.held += run.line.pauseHoldCentiseconds;
    return true;
  }
  // The cleared screen, once the clear's last byte has come.
  gif.sent += kClearTerminal.size();
  if (!framesBefore(run, gif.sent)) return false;
  for (uint32_t row = 0; row < gif.rows; ++row) takeRow(gif, row, nullptr, 0);
  screen::RenderSettings settings = streamSettings(run);
  std::string line;
  uint32_t cellEnds[screen::kColumns];
  for (uint32_t row = 0; row < page.rows; ++row) {
    line.clear();
    screen::appendTerminalRow(line, page, row, settings, cellEnds);
    if (row < gif.rows) {
      screen::Cell* cells = gif.terminal.data() + size_t{row} * screen::kColumns;
      for (uint32_t column = 0; column < screen::kColumns; ++column) {
        if (!framesBefore(run, gif.sent + cellEnds[column])) return false;
        const screen::Cell& cell = screen::cellAt(page, row, column);
        if (cells[column] == cell) continue;
        cells[column] = cell;
        markDirty(gif, row, row + 1);
      }
    }
    gif.sent += line.size();
  }
  // The page as it ends, held.
  if (!framesBefore(run, gif.sent) || !framePoint(run, unitsOfBytes(gif.sent))) {
    return false;
  }
  gif.held += run.line.pauseHoldCentiseconds;
  return true;
}

bool finishGifPlayback(ViewerRun& run) {
  GifPlayback& gif = run.gif;
  uint64_t end = roundedCentiseconds(unitsOfBytes(gif.sent), run.line.baud) + gif.held;
  bool written = writePending(run, end);
  if (!picture::endGif(gif.writer) && written) {
    fail(run, kViewerInputFailed, "not enough memory", {});
    return false;
  }
  return written;
}

}  // namespace irtl::viewer
