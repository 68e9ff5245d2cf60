// irtlview --png against the ansilove program: the same screen written as ANSI art, drawn by
// ansilove, must give the same picture pixel for pixel. The art is written out here by the
// rules of ANSI art, or is irtlview's own --ans (whose SAUCE record then tells ansilove the
// width and the iCE colours).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "viewer/process_for_test.h"
#ifdef IRTL_HAVE_ZLIB
#include "testkit/png_reader.h"
#endif

namespace irtl::viewer {
namespace {

#ifdef IRTL_HAVE_ZLIB

constexpr uint8_t kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class AgainstAnsilove : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("ansilove")) GTEST_SKIP() << "ansilove is not on PATH";
  }

  // irtlview OPTIONS --png viewed.png --source screen.irt
  void view(const std::string& source, const std::string& options) {
    writeWhole(dir_ / "screen.irt", source);
    ASSERT_EQ(shell(shellQuoted(IRTLVIEW_PATH) + " " + options + " --png " +
                    shellQuoted(dir_ / "viewed.png") + " --source " +
                    shellQuoted(dir_ / "screen.irt") + " 2>" + shellQuoted(dir_ / "err.txt")),
              0)
        << readWhole(dir_ / "err.txt");
  }
  // ansilove OPTIONS -o drawn.png art.ans
  void draw(const std::string& options) {
    ASSERT_EQ(
        shell("ansilove -q " + options + " -o " + shellQuoted(dir_ / "drawn.png") + " " +
              shellQuoted(dir_ / "art.ans") + " >" + shellQuoted(dir_ / "ansilove.txt") + " 2>&1"),
        0)
        << readWhole(dir_ / "ansilove.txt");
  }
  void compare(uint32_t rows) {
    testkit::Image viewed, drawn;
    std::string why;
    ASSERT_TRUE(testkit::readPng(readWhole(dir_ / "viewed.png"), viewed, why)) << why;
    ASSERT_TRUE(testkit::readPng(readWhole(dir_ / "drawn.png"), drawn, why)) << why;
    ASSERT_EQ(viewed.width, 640u);
    ASSERT_EQ(viewed.height, rows * 16);
    ASSERT_EQ(drawn.width, viewed.width);
    ASSERT_EQ(drawn.height, viewed.height);
    for (uint32_t y = 0; y < viewed.height; ++y) {
      for (uint32_t x = 0; x < viewed.width; ++x) {
        ASSERT_EQ(viewed.pixel(x, y), drawn.pixel(x, y))
            << "row " << y / 16 + 1 << " column " << x / 8 + 1 << " pixel " << x % 8 << ","
            << y % 16;
      }
    }
  }
  ScratchDirectory dir_;
};

TEST_F(AgainstAnsilove, PlainText) {
  const std::string text = "Hello, caller!\r\n\xC9\xCD\xCD\xBB _under_score_ \xB0\xB1\xB2\xDB";
  writeWhole(dir_ / "art.ans", text);
  draw("");
  view(text, "");
  compare(2);
}

// Row h, column l: attribute 16 h + l, its glyph a letter. The display file gives each
// attribute with 0x16 0x01 a (0x10 through its escape 0x10 0x90); the art with a reset, bright
// (1), blink (5), the foreground and the background. Bit 7 is a steady glyph on its
// background, or with iCE colours a bright background.
void attributeScreens(std::string& source, std::string& art) {
  for (int high = 0; high < 16; ++high) {
    for (int low = 0; low < 16; ++low) {
      int attribute = high * 16 + low;
      char glyph = static_cast<char>('A' + low);
      source +=
          attribute == 0x10 ? "[22][1][16][144]" : "[22][1][" + std::to_string(attribute) + "]";
      source.push_back(glyph);
      art += "\x1b[0;" + std::string(low >= 8 ? "1;" : "") + (attribute >= 0x80 ? "5;" : "") +
             std::to_string(30 + kAnsiOrder[low & 7]) + ";" +
             std::to_string(40 + kAnsiOrder[high & 7]) + "m" + glyph;
    }
    if (high < 15) {
      source += "[cr][lf]";
      art += "\r\n";
    }
  }
}

TEST_F(AgainstAnsilove, AllAttributesWithAndWithoutIce) {
  std::string source, art;
  attributeScreens(source, art);
  writeWhole(dir_ / "art.ans", art);
  for (bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "--ice" : "blinking");
    draw(ice ? "-i" : "");
    view(source, ice ? "--ice" : "");
    compare(16);
  }
}

// irtlview's own ANSI art of a long screen: ansilove takes the width and the iCE colours
// from its SAUCE record.
TEST_F(AgainstAnsilove, ALongScreenThroughTheAnsExport) {
  std::string source = "[cls]";
  for (int line = 1; line <= 300; ++line) {
    source += "[white on blue]Line " + std::to_string(line) + "[gray] of the long screen " +
              (line % 3 == 0 ? "[lightred on green][blink]blinks" : "[yellow]\xB1\xB2\xDB") +
              "[cleol]\r\n";
  }
  for (bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "--ice" : "blinking");
    std::string options = ice ? "--ice" : "";
    writeWhole(dir_ / "screen.irt", source);
    ASSERT_EQ(
        shell(shellQuoted(IRTLVIEW_PATH) + " " + options + " --ans " +
              shellQuoted(dir_ / "art.ans") + " --source " + shellQuoted(dir_ / "screen.irt")),
        0);
    draw("-S");
    view(source, options);
    compare(301);
  }
}

#else

TEST(AgainstAnsilove, NeedsZlib) {
  GTEST_SKIP() << "built without zlib: the pictures cannot be read";
}

#endif

}  // namespace
}  // namespace irtl::viewer
