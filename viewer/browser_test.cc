// The web page in a real browser: headless Chromium loads the page from a file and takes a
// screenshot; sampled pixels must show the colours the cells were given, and the screen must
// end exactly where its 80 columns and its rows end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "viewer/process_for_test.h"
#ifdef IRTL_HAVE_ZLIB
#include "testkit/png_reader.h"
#endif

namespace irtl::viewer {
namespace {

#ifdef IRTL_HAVE_ZLIB

using testkit::Image;
using testkit::readPng;

constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr uint32_t kPageBackground = 0x202020;
constexpr const char* kColourNames[16] = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "gray",         "darkgray", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white",
};

std::string chromium() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    if (onPath(name)) return name;
  }
  return {};
}

// Renders `source` with irtlview's `options` into a page, shows it in a W x H window, and
// reads the screenshot.
void screenshot(const ScratchDirectory& dir, const std::string& browser, const std::string& source,
                const std::string& options, uint32_t width, uint32_t height, Image& image,
                const std::string& png) {
  writeWhole(dir / "screen.irt", source);
  ASSERT_EQ(shell(shellQuoted(IRTLVIEW_PATH) + " " + options + " --html " +
                  shellQuoted(dir / "page.html") + " --source " + shellQuoted(dir / "screen.irt")),
            0);
  std::string command = "timeout 120 " + browser +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                        " --user-data-dir=" +
                        shellQuoted(dir / "profile") + (geteuid() == 0 ? " --no-sandbox" : "") +
                        " --screenshot=" + shellQuoted(png) +
                        " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
                        " " + shellQuoted("file://" + (dir / "page.html")) + " >" +
                        shellQuoted(dir / "chromium.log") + " 2>&1";
  ASSERT_EQ(shell(command), 0) << readWhole(dir / "chromium.log");
  std::string why;
  ASSERT_TRUE(readPng(readWhole(png), image, why)) << why;
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
}

// Within a few steps of each channel: glyph edges are smoothed, cell middles are not.
bool near(uint32_t seen, uint32_t want) {
  for (int shift : {0, 8, 16}) {
    int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > 6) return false;
  }
  return true;
}

std::string hex(uint32_t colour) {
  char text[8];
  snprintf(text, sizeof text, "%06X", colour);
  return text;
}

TEST(ViewerBrowser, EveryColourPairShowsInItsCellsAndTheScreenHasItsSize) {
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH";
  ScratchDirectory dir;
  // Row b: for each foreground f a full block and a blank in f on b (with --ice, b up to 15).
  std::string source;
  for (int b = 0; b < 16; ++b) {
    for (int f = 0; f < 16; ++f) {
      source += std::string("[") + kColourNames[f] + " on " + kColourNames[b] + "][219] ";
    }
    source += "[cr][lf]";
  }
  // 16 rows of 16 pixels, 80 columns of 8: the row the last line feed reached holds nothing
  // and is no row of the page.
  Image image;
  screenshot(dir, browser, source, "--ice", 1000, 400, image, dir / "colours.png");
  if (HasFatalFailure()) return;
  for (uint32_t b = 0; b < 16; ++b) {
    for (uint32_t f = 0; f < 16; ++f) {
      // Every pixel of the block, so that no seam runs between rows or columns.
      for (uint32_t y = b * 16; y < b * 16 + 16; ++y) {
        for (uint32_t x = 2 * f * 8; x < 2 * f * 8 + 8; ++x) {
          ASSERT_EQ(hex(image.pixel(x, y)), hex(kPalette[f]))
              << "block, fg " << f << " bg " << b << " at " << x << "," << y;
        }
      }
      uint32_t blank = image.pixel((2 * f + 1) * 8 + 4, b * 16 + 8);
      EXPECT_EQ(hex(blank), hex(kPalette[b])) << "blank, fg " << f << " bg " << b;
    }
  }
  struct Edge {
    uint32_t x, y, colour;
    const char* what;
  };
  const Edge edges[] = {
      {639, 5, kPalette[0], "column 80 of row 1"},
      {640, 5, kPageBackground, "right of the screen"},
      {5, 255, kPalette[0], "row 16, its black block"},
      {5, 256, kPageBackground, "below the screen"},
      {990, 390, kPageBackground, "far corner of the window"},
  };
  for (const Edge& edge : edges) {
    EXPECT_EQ(hex(image.pixel(edge.x, edge.y)), hex(edge.colour)) << edge.what;
  }
}

// The page's glyphs are the picture's: the screenshot of the page is irtlview --png of the
// same screen, pixel for pixel (underscores on their row of the font, box lines meeting).
TEST(ViewerBrowser, TheGlyphsOfThePicture) {
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH";
  ScratchDirectory dir;
  const std::string source =
      "[cls][yellow on blue]_under_score_ [201][205][203][187] Hello![white on red]gjpqy|"
      "[cr][lf][lightgreen][186][176][177][178][219] [lightmagenta on cyan]~`'\"{}[cr][lf]"
      "[gray][200][205][202][188] [user]";
  writeWhole(dir / "screen.irt", source);
  if (shell(shellQuoted(IRTLVIEW_PATH) + " --png " + shellQuoted(dir / "screen.png") +
            " --source " + shellQuoted(dir / "screen.irt") + " 2>/dev/null") != 0) {
    GTEST_SKIP() << "irtlview cannot draw pictures here (libansilove)";
  }
  Image picture;
  std::string why;
  ASSERT_TRUE(readPng(readWhole(dir / "screen.png"), picture, why)) << why;
  ASSERT_EQ(picture.height, 48u);
  Image image;
  screenshot(dir, browser, source, "", 800, 300, image, dir / "page.png");
  if (HasFatalFailure()) return;
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      // The field marker's underline is the page's own.
      if (y % 16 == 15 && y / 16 == 2 && x >= 5 * 8) continue;
      ASSERT_EQ(hex(image.pixel(x, y)), hex(picture.pixel(x, y)))
          << "row " << y / 16 + 1 << " column " << x / 8 + 1 << " pixel " << x % 8 << "," << y % 16;
    }
  }
}

// Blinking leaves the glyph to be seen in a still picture: full or half bright, never gone.
TEST(ViewerBrowser, BlinkLeavesTheGlyphSeen) {
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH";
  ScratchDirectory dir;
  // white on lightblue: 0x9F, a blinking white on blue without --ice.
  Image image;
  screenshot(dir, browser, "[white on lightblue][219] [cr][lf]", "", 800, 40, image,
             dir / "blink.png");
  if (HasFatalFailure()) return;
  uint32_t glyph = image.pixel(4, 8);
  EXPECT_TRUE(glyph == 0xFFFFFF || near(glyph, 0x7F7FD4)) << hex(glyph);
  EXPECT_EQ(hex(image.pixel(12, 8)), hex(kPalette[1])) << "the blank on its dark background";
  EXPECT_EQ(hex(image.pixel(20, 8)), hex(kPalette[0])) << "a blank nothing was written to";
}

TEST(ViewerBrowser, TheWelcomeExample) {
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH";
  ScratchDirectory dir;
  std::string source = readWhole(IRTL_EXAMPLES_DIR "/welcome.irt");
  ASSERT_FALSE(source.empty());
  // The screenshot stays in the build directory (viewer/screenshots/welcome.png is a copy).
  // Its one page, at the pause: 10 rows (the empty first line, the box of three, an empty
  // line, two lines of fields, an empty line, the bulletin line, the pause marker).
  Image image;
  screenshot(dir, browser, source,
             "--set user='Ada Caller' --set city=Leeds --set date=2026-12-22"
             " --set time=04:30 --set remain=42",
             640, 160, image, IRTL_VIEWER_BUILD_DIR "/welcome.png");
  if (HasFatalFailure()) return;
  EXPECT_EQ(hex(image.pixel(4, 8)), hex(kPalette[0])) << "row 1 after cls";
  EXPECT_EQ(hex(image.pixel(20, 40)), hex(kPalette[1])) << "inside the box";
  EXPECT_EQ(hex(image.pixel(476, 40)), hex(kPalette[0])) << "right of the box";
  EXPECT_EQ(hex(image.pixel(636, 152)), hex(kPalette[0])) << "column 80 of row 10";
}

// The gallery of a batch in the browser: each card shows its input's first page small (a PNG
// picture, or the web page in a frame), here screens of one colour each, side by side.
TEST(ViewerBrowser, TheGalleryShowsEachFirstPage) {
  std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not on PATH";
  ScratchDirectory dir;
  auto filled = [](const std::string& colour) {
    std::string rows;
    for (int row = 0; row < 25; ++row) rows += "[" + colour + "][cleol][cr][lf]";
    return rows + "[pause][cls]second page";
  };
  writeWhole(dir / "blue.irt", filled("white on blue"));
  writeWhole(dir / "red&<green>.irt", filled("white on red"));
  writeWhole(dir / "green.irt", filled("white on green"));
  const std::string inputs = " " + shellQuoted(dir / "blue.irt") + " " +
                             shellQuoted(dir / "red&<green>.irt") + " " +
                             shellQuoted(dir / "green.irt");
  for (const char* format : {"png", "html"}) {
    SCOPED_TRACE(format);
    std::string out = dir / format;
    int made = shell(shellQuoted(IRTLVIEW_PATH) + " -o " + shellQuoted(out) + " --format " +
                     format + " --index" + inputs + " 2>" + shellQuoted(dir / "err.txt"));
    if (made != 0 && readWhole(dir / "err.txt").find("cannot draw pictures") != std::string::npos) {
      GTEST_SKIP() << "irtlview cannot draw pictures here: " << readWhole(dir / "err.txt");
    }
    ASSERT_EQ(made, 0) << readWhole(dir / "err.txt");
    std::string shot = dir / (std::string(format) + ".png");
    std::string command = "timeout 120 " + browser +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                          " --user-data-dir=" +
                          shellQuoted(dir / "profile") + (geteuid() == 0 ? " --no-sandbox" : "") +
                          " --screenshot=" + shellQuoted(shot) + " --window-size=1200,500 " +
                          shellQuoted("file://" + out + "/index.html") + " >" +
                          shellQuoted(dir / "chromium.log") + " 2>&1";
    ASSERT_EQ(shell(command), 0) << readWhole(dir / "chromium.log");
    Image image;
    std::string why;
    ASSERT_TRUE(readPng(readWhole(shot), image, why)) << why;
    // The cards stand 336 pixels apart from x = 16, each picture 8 pixels in, 320 wide.
    const uint32_t colours[] = {kPalette[1], kPalette[4], kPalette[2]};
    for (uint32_t card = 0; card < 3; ++card) {
      for (uint32_t y : {120u, 180u, 240u}) {
        uint32_t x = 16 + card * 336 + 8 + 160;
        EXPECT_EQ(hex(image.pixel(x, y)), hex(colours[card])) << "card " << card << " at " << y;
      }
    }
  }
  std::string gallery = readWhole(dir / "png/index.html");
  EXPECT_NE(gallery.find("<a href=\"red%26%3Cgreen%3E.png\">red&amp;&lt;green&gt;.irt</a>"),
            std::string::npos)
      << gallery;
  EXPECT_NE(gallery.find("<a href=\"red%26%3Cgreen%3E-2.png\">2</a>"), std::string::npos);
}

#else

TEST(ViewerBrowser, NeedsZlib) {
  GTEST_SKIP() << "built without zlib: the screenshots cannot be read";
}

#endif

}  // namespace
}  // namespace irtl::viewer
