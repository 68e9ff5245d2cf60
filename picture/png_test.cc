// Pictures drawn by the real libansilove: their size, the colours of their cells, bit 7 with
// and without ice, and the glyphs of the web page. Skipped where the library is not installed.
#include "picture/png.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_platform.h"
#include "platform/posix_platform.h"
#include "screen/text_sink.h"
#include "testkit/checks.h"
#ifdef IRTL_HAVE_ZLIB
#include "testkit/png_reader.h"
#endif

namespace irtl::picture {
namespace {

TEST(Picture, WithoutTheLibraryNothingIsLoaded) {
  MemoryPlatform platform;
  AnsiloveLibrary library;
  EXPECT_FALSE(loadAnsilove(platform, library));
}

#ifdef IRTL_HAVE_ZLIB

class RealLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loadAnsilove(platform_, library_)) GTEST_SKIP() << kAnsiloveFile << " is not installed";
  }
  testkit::Image draw(const std::string& source, bool ice) {
    screen::ViewSettings settings;
    screen::Screen shown;
    testkit::showIrtl(shown, settings, source);
    screen::StringSink png;
    EXPECT_EQ(drawScreen(library_, shown, ice, png), Drawn::kDrawn);
    testkit::Image image;
    std::string why;
    EXPECT_TRUE(testkit::readPng(png.text, image, why)) << why;
    return image;
  }
  PosixPlatform platform_;
  AnsiloveLibrary library_;
};

// The middle pixel of cell (row, column), and one on its glyph's ground (its top left corner:
// no glyph used here reaches it).
uint32_t middle(const testkit::Image& image, uint32_t row, uint32_t column) {
  return image.pixel(column * 8 + 4, row * 16 + 8);
}
uint32_t ground(const testkit::Image& image, uint32_t row, uint32_t column) {
  return image.pixel(column * 8, row * 16);
}

TEST_F(RealLibrary, CellsInTheirColoursAndBit7WithAndWithoutIce) {
  // Row 1: a full block in yellow on blue, a blank in white on red, a blank in 0x8F (bit 7 on
  // black), a blank in 0xCF (bit 7 on red). Row 2 and 3 empty, the rows a line feed makes.
  const std::string source =
      "[yellow on blue][219][white on red] [white][blink] [white on red][blink] \r\n\r\n";
  for (bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "ice" : "no ice");
    testkit::Image image = draw(source, ice);
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 3u * 16);
    EXPECT_EQ(middle(image, 0, 0), 0xFFFF55u);
    EXPECT_EQ(ground(image, 0, 0), 0xFFFF55u) << "a full block fills its cell";
    EXPECT_EQ(middle(image, 0, 1), 0xAA0000u);
    EXPECT_EQ(middle(image, 0, 2), ice ? 0x555555u : 0x000000u);
    EXPECT_EQ(middle(image, 0, 3), ice ? 0xFF5555u : 0xAA0000u);
    EXPECT_EQ(middle(image, 2, 79), 0x000000u);
  }
}

TEST_F(RealLibrary, TheGlyphsOfTheWebPage) {
  screen::StringSink png;
  ASSERT_EQ(drawGlyphs(library_, png), Drawn::kDrawn);
  testkit::Image image;
  std::string why;
  ASSERT_TRUE(testkit::readPng(png.text, image, why)) << why;
  ASSERT_EQ(image.width, 256u * kGlyphWidth);
  ASSERT_EQ(image.height, kGlyphHeight);
  for (uint32_t y = 0; y < kGlyphHeight; ++y) {
    for (uint32_t x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(image.opacity(0x20 * 8 + x, y), 0) << "a blank is all ground";
      EXPECT_EQ(image.opacity(0xDB * 8 + x, y), 255) << "a full block is all glyph";
      EXPECT_EQ(image.pixel(0xDB * 8 + x, y), 0xFFFFFFu);
    }
  }
}

#endif

}  // namespace
}  // namespace irtl::picture
