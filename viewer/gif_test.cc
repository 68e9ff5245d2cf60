// irtlview --gif read back with giflib's own decoder: the frames' times worked out by hand from
// the bytes of the terminal view at ten bits a byte, the rectangles that change, the pauses
// held, and the last frame against the --png picture pixel for pixel.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"
#include "viewer/process_for_test.h"
#ifdef IRTL_HAVE_ZLIB
#include "testkit/png_reader.h"
#endif

namespace irtl::viewer {
namespace {

struct Frame {
  uint32_t left = 0, top = 0, width = 0, height = 0;
  uint32_t delay = 0;  // hundredths of a second
};

// A GIF as a browser shows it: its frames, and the picture once each is laid on the last.
struct Animation {
  uint32_t width = 0, height = 0;
  bool loops = false;
  std::vector<Frame> frames;
  std::vector<uint32_t> end;  // 0xRRGGBB a pixel, after the last frame
  uint32_t time() const {
    uint32_t sum = 0;
    for (const Frame& frame : frames) sum += frame.delay;
    return sum;
  }
};

void readGif(const std::string& name, Animation& animation) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(name.c_str(), &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  animation.width = static_cast<uint32_t>(gif->SWidth);
  animation.height = static_cast<uint32_t>(gif->SHeight);
  ASSERT_NE(gif->SColorMap, nullptr);
  EXPECT_EQ(gif->SColorMap->ColorCount, 16) << "the 16 PC colours";
  std::vector<uint8_t> canvas(size_t{animation.width} * animation.height, 0xFF);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
        animation.loops = true;
      }
    }
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    const GifImageDesc& desc = image.ImageDesc;
    Frame frame{static_cast<uint32_t>(desc.Left), static_cast<uint32_t>(desc.Top),
                static_cast<uint32_t>(desc.Width), static_cast<uint32_t>(desc.Height),
                static_cast<uint32_t>(control.DelayTime)};
    ASSERT_LE(frame.left + frame.width, animation.width);
    ASSERT_LE(frame.top + frame.height, animation.height);
    for (uint32_t y = 0; y < frame.height; ++y) {
      for (uint32_t x = 0; x < frame.width; ++x) {
        canvas[size_t{frame.top + y} * animation.width + frame.left + x] =
            image.RasterBits[size_t{y} * frame.width + x];
      }
    }
    animation.frames.push_back(frame);
  }
  for (uint8_t index : canvas) {
    ASSERT_LT(index, 16) << "a pixel no frame drew";
    const GifColorType& colour = gif->SColorMap->Colors[index];
    animation.end.push_back(uint32_t{colour.Red} << 16 | uint32_t{colour.Green} << 8 | colour.Blue);
  }
  DGifCloseFile(gif, &error);
}

class GifPictures : public ::testing::Test {
 protected:
  // irtlview OPTIONS, its exit status 0.
  void view(const std::string& options) {
    ASSERT_EQ(
        shell(shellQuoted(IRTLVIEW_PATH) + " " + options + " 2>" + shellQuoted(dir_ / "err.txt")),
        0)
        << readWhole(dir_ / "err.txt");
  }
  std::string source(const std::string& text) {
    writeWhole(dir_ / "screen.irt", text);
    return "--source " + shellQuoted(dir_ / "screen.irt");
  }
  ScratchDirectory dir_;
};

// "[red]x" is one row: ESC[0;31;40m x ESC[0;37;40m, 79 blanks, ESC[0m LF (105 bytes), after the
// clear ESC[H ESC[2J (7): 112 bytes, the x shown with the 18th.
TEST_F(GifPictures, TheFramesTimesWorkedOutFromTheBytes) {
  struct Case {
    const char* name;
    std::string screen;
    std::string options;
    std::vector<uint32_t> delays;
    std::vector<uint32_t> columns;  // of the cell each frame after the first shows
  };
  const Case cases[] = {
      // At 300 bits a second a byte takes a thirtieth of a second: the x at 0.6 s, the end at
      // 3.733 s, held 2 s.
      {"one page", "[red]x", "--baud 300", {60, 573 - 60}, {0}},
      {"a hold of its own", "[red]x", "--baud 300 --pause-hold 0.5", {60, 423 - 60}, {0}},
      // Twice as fast: the x at 0.3 s, the end at 1.867 s (rounded to 1.87).
      {"twice as fast", "[red]x", "--baud 600", {30, 387 - 30}, {0}},
      // A pause, shown as its marker: ESC[0;31;40;4m and «pause» (9 bytes, the « complete with
      // byte 32, the p with 33, ... the e with 37, the » with 39), ESC[0;37;40m, 72 blanks and
      // the end: 126 bytes (4.2 s), held 2 s. The second page's clear (byte 133, 4.433 s and the
      // hold) takes them away, its y comes with byte 144 (4.8 s), its end (238: 7.933 s) is held
      // 2 s more.
      {"two pages",
       "[red]x[pause][cls][green]y",
       "--baud 300",
       {60, 107 - 60, 110 - 107, 113 - 110, 117 - 113, 120 - 117, 123 - 120, 130 - 123, 643 - 130,
        680 - 643, 1193 - 680},
       {0, 1, 2, 3, 4, 5, 6, 7, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view(c.options + " --gif " + shellQuoted(dir_ / "out.gif") + " " + source(c.screen));
    Animation animation;
    readGif(dir_ / "out.gif", animation);
    EXPECT_EQ(animation.width, 640u);
    EXPECT_EQ(animation.height, 16u);
    EXPECT_TRUE(animation.loops);
    ASSERT_EQ(animation.frames.size(), c.delays.size());
    for (size_t i = 0; i < c.delays.size(); ++i) {
      EXPECT_EQ(animation.frames[i].delay, c.delays[i]) << "frame " << i;
    }
    // The first frame is the whole picture; the others only the cells that change: a glyph's,
    // or at the clear those of the x and the marker.
    EXPECT_EQ(animation.frames[0].width, 640u);
    EXPECT_EQ(animation.frames[0].height, 16u);
    for (size_t i = 1; i < animation.frames.size(); ++i) {
      const Frame& frame = animation.frames[i];
      EXPECT_EQ(frame.left / 8, c.columns[i - 1]) << "frame " << i;
      EXPECT_LE(frame.left % 8 + frame.width, c.screen.size() > 6 && i == 9 ? 64u : 8u)
          << "frame " << i;
    }
  }
}

#ifdef IRTL_HAVE_ZLIB

// The last frame is the --png picture; the frames are the rows that change, at most about 30 a
// second, and take as long as the terminal view's bytes at that speed, plus the hold.
TEST_F(GifPictures, TheLastFrameIsThePngPictureAndTheTimeIsTheTerminalViews) {
  struct Case {
    const char* name;
    std::string input;
    uint32_t baud;       // 0: the default, 9600
    std::string look;    // the options of the picture
    uint32_t rowHeight;  // pixels
  };
  const std::string menu = shellQuoted(IRTL_EXAMPLES_DIR "/menu.ans");
  const std::string welcome =
      "--set user=Ada --source " + shellQuoted(IRTL_EXAMPLES_DIR "/welcome.irt");
  const Case cases[] = {
      {"menu at 9600", menu, 0, "", 16},
      {"menu at 2400", menu, 2400, "", 16},
      {"menu, 9 bits and twice the size", menu, 56000, "--bits 9 --scale 2", 32},
      {"welcome in topaz", welcome, 14400, "--font topaz", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string speed = c.baud == 0 ? "" : "--baud " + std::to_string(c.baud);
    uint32_t baud = c.baud == 0 ? 9600 : c.baud;
    view(speed + " " + c.look + " --gif " + shellQuoted(dir_ / "out.gif") + " " + c.input);
    view(c.look + " --png " + shellQuoted(dir_ / "out.png") + " " + c.input);
    view("--color always " + c.input + " >" + shellQuoted(dir_ / "out.txt"));
    Animation animation;
    readGif(dir_ / "out.gif", animation);
    testkit::Image png;
    std::string why;
    ASSERT_TRUE(testkit::readPng(readWhole(dir_ / "out.png"), png, why)) << why;
    ASSERT_EQ(animation.width, png.width);
    ASSERT_EQ(animation.height, png.height);
    for (uint32_t y = 0; y < png.height; ++y) {
      for (uint32_t x = 0; x < png.width; ++x) {
        ASSERT_EQ(animation.end[size_t{y} * png.width + x], png.pixel(x, y))
            << "pixel " << x << "," << y;
      }
    }
    // One page: the clear, then the terminal view's bytes, ten bits each, then the hold.
    uint64_t bytes = 7 + readWhole(dir_ / "out.txt").size();
    uint32_t expected = static_cast<uint32_t>((bytes * 2000 + baud) / (2 * baud)) + 200;
    EXPECT_EQ(animation.time(), expected);
    EXPECT_LE(animation.frames.size(), (animation.time() - 200) * 30 / 100 + 3);
    // A thirtieth of a second's bytes reach a few rows at most; a frame lasts two hundredths
    // of a second at least, which every browser shows as it is.
    uint32_t mostRows = (baud / 300 + 1) / 80 + 2;
    for (size_t i = 1; i < animation.frames.size(); ++i) {
      EXPECT_GE(animation.frames[i].delay, 2u) << "frame " << i;
      EXPECT_LE(animation.frames[i].height, mostRows * c.rowHeight) << "frame " << i;
    }
  }
}

#endif

TEST_F(GifPictures, PagesAndDirectoriesAsForTheOtherFormats) {
  std::string input = source("[red]x[pause][cls][green]y");
  // -o DIR --format gif: DIR/NAME.gif.
  view("--baud 300 -o " + shellQuoted(dir_ / "out") + " --format gif " + input);
  Animation all;
  readGif(dir_ / "out/screen.gif", all);
  EXPECT_EQ(all.time(), 1193u);
  // --page 2: that page alone, from a cleared screen: the y with byte 18, the end with 112.
  view("--baud 300 --page 2 --gif " + shellQuoted(dir_ / "two.gif") + " " + input);
  Animation two;
  readGif(dir_ / "two.gif", two);
  ASSERT_EQ(two.frames.size(), 2u);
  EXPECT_EQ(two.frames[0].delay, 60u);
  EXPECT_EQ(two.frames[1].delay, 573u - 60u);
}

int runInMemory(MemoryPlatform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  return testkit::runWith(platform, runViewer, args);
}

// giflib is loaded when an animated picture is first made: without it the run fails at once,
// once for each input of a batch, and writes nothing.
TEST(GifLibraries, AnimatedPicturesWantTheirLibrary) {
  const std::string noLibrary =
      "irtlview: cannot write animated pictures: libgif.so.7: the library cannot be loaded "
      "(Debian's package libgif7)\n";
  MemoryPlatform platform;
  platform.addFile("in.bin", "hi");
  EXPECT_EQ(runInMemory(platform, {"in.bin", "--gif", "out.gif"}), kViewerOutputFailed);
  EXPECT_EQ(platform.stderrBytes(), noLibrary);
  EXPECT_FALSE(platform.hasFile("out.gif"));
  EXPECT_EQ(platform.unfinishedOutputCount(), 0u);

  MemoryPlatform batch;
  batch.addFile("a.bin", "a");
  batch.addFile("b.bin", "b");
  EXPECT_EQ(runInMemory(batch, {"-o", "out", "--format", "gif", "a.bin", "b.bin"}),
            kViewerOutputFailed);
  EXPECT_EQ(batch.stderrBytes(), noLibrary + noLibrary);
  EXPECT_FALSE(batch.hasFile("out/a.gif"));

  // A FIFO would wait for a second writer when the file is read again: only regular files.
  MemoryPlatform fifo;
  fifo.addSpecialFile("in.bin", "hi");
  EXPECT_EQ(runInMemory(fifo, {"in.bin", "--gif", "out.gif"}), kViewerInputFailed);
  EXPECT_EQ(fifo.stderrBytes(), "irtlview: cannot open in.bin: Not a regular file\n");
}

}  // namespace
}  // namespace irtl::viewer
