// Pictures drawn by the real libansilove: their size, the colours of their cells, bit 7 with
// and without ice, and the glyphs of the web page. Skipped where the library is not installed.
#include "picture/png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    DrawingOptions options;
    options.ice = ice;
    EXPECT_EQ(drawScreen(library_, shown, options, png), Drawn::kDrawn);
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
  // black), a blank in 0xCF (bit 7 on red). Row 3 a blank in 0x07, below the empty row a line
  // feed makes; the row the last line feed reaches holds nothing and is no part of the picture.
  const std::string source =
      "[yellow on blue][219][white on red] [white][blink] [white on red][blink] \r\n\r\n"
      "[gray] \r\n";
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

testkit::Image decoded(const std::string& png) {
  testkit::Image image;
  std::string why;
  EXPECT_TRUE(testkit::readPng(png, image, why)) << why;
  return image;
}

// The screens go to the library's ANSI loader with only what shows more than black, and a
// blank for a full block or a glyph in its background colour: the picture must be the one the
// binary form draws from every cell, in every font, 8 or 9 pixels a column.
TEST_F(RealLibrary, TheCellsThatShowGiveThePictureOfEveryCell) {
  struct Screenful {
    const char* name;
    uint32_t rows;
    void (*fill)(screen::Cell* cells, uint32_t row);
  };
  const Screenful screens[] = {
      // Each attribute over each kind of glyph: blanks, the full block, a letter, half and
      // shaded blocks, a dot; across rows that fill their 80 columns.
      {"every attribute over every kind of glyph", 27,
       [](screen::Cell* cells, uint32_t row) {
         static constexpr uint8_t kGlyphs[] = {' ', 0x00, 0xFF, 0xDB, 'A', 0xDC, 0xB1, 0x07};
         for (uint32_t column = 0; column < screen::kColumns; ++column) {
           uint32_t at = row * screen::kColumns + column;
           cells[column].glyph = kGlyphs[at / 256 % sizeof kGlyphs];
           cells[column].attribute = static_cast<uint8_t>(at % 256);
         }
       }},
      // A few cells on black rows, a coloured blank in the last column of the last row.
      {"a few cells, empty rows", 9,
       [](screen::Cell* cells, uint32_t row) {
         if (row % 3 == 1) cells[row * 7] = {'#', 0x1E, 0};
         if (row == 8) cells[79] = {' ', 0x40, 0};
       }},
      {"nothing written", 4, [](screen::Cell*, uint32_t) {}},
  };
  std::vector<DrawingOptions> drawings;
  for (const PictureFont& font : pictureFonts()) {
    if (font.number == 0) continue;  // not in the library built with
    for (uint8_t bits : {uint8_t{8}, uint8_t{9}}) {
      for (bool ice : {false, true}) drawings.push_back({font.number, bits, false, 1, ice});
    }
  }
  for (const Screenful& shown : screens) {
    for (const DrawingOptions& options : drawings) {
      SCOPED_TRACE(std::string(shown.name) + ", " + std::string(fontOf(options.font).name) + ", " +
                   std::to_string(options.bits) + (options.ice ? " bits, ice" : " bits"));
      screen::ViewSettings settings;
      screen::Screen cells;
      screen::startScreenOfRows(cells, settings, shown.rows);
      for (uint32_t row = 0; row < shown.rows; ++row) {
        shown.fill(screen::writableRow(cells, row), row);
      }
      screen::StringSink loaded, every;
      ASSERT_EQ(drawScreen(library_, cells, options, loaded), Drawn::kDrawn);
      ASSERT_EQ(drawEveryCell(library_, cells, options, every), Drawn::kDrawn);
      testkit::Image fromLoaded = decoded(loaded.text), fromEvery = decoded(every.text);
      ASSERT_EQ(fromLoaded.width, pictureWidth(options));
      ASSERT_EQ(fromLoaded.height, pictureHeight(shown.rows, options));
      ASSERT_EQ(fromEvery.height, fromLoaded.height);
      for (uint32_t y = 0; y < fromLoaded.height; ++y) {
        for (uint32_t x = 0; x < fromLoaded.width; ++x) {
          ASSERT_EQ(fromLoaded.pixel(x, y), fromEvery.pixel(x, y)) << "pixel " << x << "," << y;
        }
      }
    }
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
      for (uint32_t blank : {0x00, 0x20, 0xFF}) {
        EXPECT_EQ(image.opacity(blank * 8 + x, y), 0) << "a blank is all ground: " << blank;
      }
      EXPECT_EQ(image.opacity(0xDB * 8 + x, y), 255) << "a full block is all glyph";
      EXPECT_EQ(image.pixel(0xDB * 8 + x, y), 0xFFFFFFu);
    }
  }
}

#endif

}  // namespace
}  // namespace irtl::picture
