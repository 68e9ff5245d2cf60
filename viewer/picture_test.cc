// irtlview --png against the ansilove program: the same screen written as ANSI art, drawn by
// ansilove, must give the same picture pixel for pixel. The art is written out here by the
// rules of ANSI art, or is irtlview's own --ans (whose SAUCE record then tells ansilove the
// width and the iCE colours).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ansi/art_files_for_test.h"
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
  // ansilove OPTIONS -o drawn.png ART (which it reads by its extension)
  void draw(const std::string& options, const std::string& art = "art.ans") {
    ASSERT_EQ(shell("ansilove -q " + options + " -o " + shellQuoted(dir_ / "drawn.png") + " " +
                    shellQuoted(dir_ / art) + " >" + shellQuoted(dir_ / "ansilove.txt") + " 2>&1"),
              0)
        << readWhole(dir_ / "ansilove.txt");
  }
  // ans2irtl ART screen.irt, then irtlview OPTIONS --png viewed.png --source screen.irt: the
  // conversion's picture.
  void convertAndView(const std::string& art, const std::string& options) {
    ASSERT_EQ(shell(shellQuoted(ANS2IRTL_PATH) + " " + shellQuoted(dir_ / art) + " " +
                    shellQuoted(dir_ / "screen.irt") + " 2>" + shellQuoted(dir_ / "err.txt")),
              0)
        << readWhole(dir_ / "err.txt");
    view(readWhole(dir_ / "screen.irt"), options);
  }
  // irtlview OPTIONS --png viewed.png --ansi-in ART
  void viewArt(const std::string& art, const std::string& options) {
    ASSERT_EQ(shell(shellQuoted(IRTLVIEW_PATH) + " " + options + " --png " +
                    shellQuoted(dir_ / "viewed.png") + " --ansi-in " + shellQuoted(dir_ / art) +
                    " 2>" + shellQuoted(dir_ / "err.txt")),
              0)
        << readWhole(dir_ / "err.txt");
  }
  // Both pictures are `width` by `height` pixels, and the same.
  void comparePixels(uint32_t width, uint32_t height) {
    testkit::Image viewed, drawn;
    std::string why;
    ASSERT_TRUE(testkit::readPng(readWhole(dir_ / "viewed.png"), viewed, why)) << why;
    ASSERT_TRUE(testkit::readPng(readWhole(dir_ / "drawn.png"), drawn, why)) << why;
    ASSERT_EQ(drawn.width, width);
    ASSERT_EQ(drawn.height, height);
    ASSERT_EQ(viewed.width, drawn.width);
    ASSERT_EQ(viewed.height, drawn.height);
    for (uint32_t y = 0; y < viewed.height; ++y) {
      for (uint32_t x = 0; x < viewed.width; ++x) {
        ASSERT_EQ(viewed.pixel(x, y), drawn.pixel(x, y)) << "pixel " << x << "," << y;
      }
    }
  }
  // In the VGA font: 640 pixels wide, 16 a row.
  void compare(uint32_t rows) { comparePixels(640, rows * 16); }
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
// from its SAUCE record. The last row ends before column 80: the art would draw a coloured
// blank there with ESC [ K, which ansilove steps over.
TEST_F(AgainstAnsilove, ALongScreenThroughTheAnsExport) {
  std::string source = "[cls]";
  for (int line = 1; line <= 300; ++line) {
    source += "[white on blue]Line " + std::to_string(line) + "[gray] of the long screen " +
              (line % 3 == 0 ? "[lightred on green][blink]blinks" : "[yellow]\xB1\xB2\xDB") +
              "[cleol]\r\n";
  }
  source += "[white on blue]The end[gray]\r\n";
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

// A screen of glyphs that the fonts draw differently (letters, accents, box lines and blocks
// that a ninth column joins) in a few colours, as a source and as ANSI art.
void glyphScreens(std::string& source, std::string& art) {
  struct Row {
    const char* phrase;
    const char* sgr;
    uint8_t first;
  };
  const Row rows[] = {{"[yellow on blue]", "\x1b[0;1;33;44m", 0x21},
                      {"[lightgreen]", "\x1b[0;1;32m", 0x61},
                      {"[white on red]", "\x1b[0;1;37;41m", 0x80},
                      {"[gray]", "\x1b[0m", 0xB0},
                      {"[cyan on magenta][blink]", "\x1b[0;5;36;45m", 0xD0}};
  for (const Row& row : rows) {
    if (row.first != rows[0].first) {
      source += "\r\n";
      art += "\r\n";
    }
    source += row.phrase;
    art += row.sgr;
    for (unsigned glyph = row.first; glyph < row.first + 48u && glyph <= 0xFF; ++glyph) {
      if (glyph == 0x7F) continue;  // a command of the display file
      source += glyph == '[' ? "[[" : std::string(1, static_cast<char>(glyph));
      art.push_back(static_cast<char>(glyph));
    }
  }
}

// Each option set of irtlview --png and of ansilove over the glyph and the attribute screens
// (5 and 16 rows): the fonts (8 by 16 and 8 by 8, code pages, Amiga), 9-pixel columns, the DOS
// aspect ratio (floor(rows * row height * 1.35) pixels high) and the scales.
TEST_F(AgainstAnsilove, TheFontsColumnsAspectAndScale) {
  struct Options {
    const char* viewer;
    const char* ansilove;
    uint32_t width;
    uint32_t glyphHeight;      // of the 5 rows
    uint32_t attributeHeight;  // of the 16 rows
  };
  const Options options[] = {
      {"--font 80x25 --bits 8", "", 640, 80, 256},
      {"--font 80x50", "-f 80x50", 640, 40, 128},
      {"--font cp866", "-f cp866", 640, 80, 256},
      {"--font cp852 --bits 9", "-f cp852 -b 9", 720, 80, 256},
      {"--font terminus --ice", "-f terminus -i", 640, 80, 256},
      {"--font topaz+", "-f topaz+", 640, 80, 256},
      {"--font microknight --bits 9 --ice", "-f microknight -b 9 -i", 720, 80, 256},
      {"--font pot-noodle", "-f pot-noodle", 640, 80, 256},
      {"--bits 9", "-b 9", 720, 80, 256},
      {"--dos-aspect", "-d", 640, 108, 345},
      {"--scale 2", "-R 2", 1280, 160, 512},
      {"--font 80x50 --dos-aspect --scale 3", "-f 80x50 -d -R 3", 1920, 162, 516},
      {"--font topaz500 --bits 9 --dos-aspect --scale 2 --ice", "-f topaz500 -b 9 -d -R 2 -i", 1440,
       216, 690},
  };
  std::string glyphSource, glyphArt, attributeSource, attributeArt;
  glyphScreens(glyphSource, glyphArt);
  attributeScreens(attributeSource, attributeArt);
  for (const Options& option : options) {
    SCOPED_TRACE(option.viewer);
    writeWhole(dir_ / "art.ans", glyphArt);
    draw(option.ansilove);
    view(glyphSource, option.viewer);
    comparePixels(option.width, option.glyphHeight);
    if (HasFatalFailure()) return;
    writeWhole(dir_ / "art.ans", attributeArt);
    draw(option.ansilove);
    view(attributeSource, option.viewer);
    comparePixels(option.width, option.attributeHeight);
    if (HasFatalFailure()) return;
  }
}

// The pictures end at the last row a character was written on, as ansilove's do: line ends,
// empty rows, cursor moves and ESC [ K below it make no rows; a blank, even in gray on black,
// makes one. The art is viewed as art and as ans2irtl's conversion of it.
TEST_F(AgainstAnsilove, PicturesEndAtTheLastRowWritten) {
  const std::string full(80, 'x');
  struct Case {
    const char* name;
    std::string art;
    uint32_t rows;
  };
  const Case cases[] = {
      {"a line end after the last row", "A\r\n", 1},
      {"empty rows after it", "A\r\n\r\n\r\n", 1},
      {"a cursor move below it", "A\x1b[5B", 1},
      {"a cursor placed below it", "A\x1b[9;1H", 1},
      {"ESC [ K on a row below it", "A\r\n\x1b[K", 1},
      {"a blank in gray on black", "A\r\n \r\n\r\n", 2},
      {"a blank on a colour", "A\r\n\x1b[44m \x1b[0m\r\n", 2},
      {"the lowest row written, not the last", "A\x1b[3;1HB\x1b[1;1HC\r\n", 3},
      {"a row filled to its last column", full + "\r\n", 1},
      {"a glyph after a full row", full + "B", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeWhole(dir_ / "art.ans", c.art);
    draw("");
    viewArt("art.ans", "");
    compare(c.rows);
    if (HasFatalFailure()) return;
    convertAndView("art.ans", "");
    compare(c.rows);
    if (HasFatalFailure()) return;
  }
}

// The font, the letter spacing and the iCE flag of a SAUCE record choose the picture, as
// ansilove -S draws it; an option given overrides the record. ansilove's own list of the
// record's font names misses "IBM VGA 855" and "Amiga Topaz 1": those are drawn in the fonts
// the names give.
const std::string kSauceArt =
    "\x1b[0;1;33;44mSAUCE \x9B\x9D\xA8\xE0\xE4 \xC4\xC5\xCD\xDA\xDB\r\n"
    "\x1b[0;5;37;41mbright ground\x1b[0m \xB0\xB1\xB2";

TEST_F(AgainstAnsilove, TheSauceRecordChoosesUnlessAnOptionDoes) {
  const std::string& body = kSauceArt;
  struct Case {
    const char* font;
    uint8_t flags;  // bit 0 iCE colours, bits 1-2 the letter spacing (1: 8 pixels, 2: 9)
    const char* viewer;
    const char* ansilove;
    uint32_t width;
    uint32_t height;
  };
  const Case cases[] = {
      {"IBM VGA50", 0x00, "", "-S", 640, 16},
      {"IBM VGA 866", 0x04, "", "-S", 720, 32},
      {"Amiga Topaz 2+", 0x01, "", "-S", 640, 32},
      {"IBM VGA 850", 0x05, "", "-S", 720, 32},
      {"IBM VGA", 0x02, "", "-S", 640, 32},
      {"IBM VGA 855", 0x00, "", "-f cp855", 640, 32},
      {"Amiga Topaz 1", 0x00, "", "-f topaz500", 640, 32},
      {"No Such Font", 0x04, "", "-b 9", 720, 32},
      // The options given win; what they leave is the record's.
      {"IBM VGA50", 0x04, "--font cp850 --bits 8", "-f cp850", 640, 32},
      {"IBM VGA 866", 0x05, "--font 80x25", "-b 9 -i", 720, 32},
      {"Amiga Topaz 2+", 0x00, "--bits 9 --ice", "-f topaz+ -b 9 -i", 720, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.viewer);
    ansi::SauceFields record;
    record.info1 = 80;
    record.info2 = 2;
    record.flags = c.flags;
    record.font = c.font;
    writeWhole(dir_ / "art.ans", body + ansi::sauceTail(record));
    draw(c.ansilove);
    viewArt("art.ans", c.viewer);
    comparePixels(c.width, c.height);
    if (HasFatalFailure()) return;
  }
}

// ans2irtl keeps the record in the source it writes: irtlview --source draws the conversion in
// the record's font, letter spacing and iCE colours with no option given, as ansilove -S draws
// the art itself.
TEST_F(AgainstAnsilove, AConversionKeepsTheSauceRecordsLook) {
  struct Case {
    const char* font;
    uint8_t flags;  // bit 0 iCE colours, bits 1-2 the letter spacing (1: 8 pixels, 2: 9)
    uint32_t width;
  };
  const Case cases[] = {
      {"IBM VGA 866", 0x04, 720},
      {"Amiga Topaz 2+", 0x01, 640},
      {"IBM VGA 850", 0x05, 720},
      {"IBM VGA", 0x03, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    ansi::SauceFields record;
    record.info1 = 80;
    record.info2 = 2;
    record.flags = c.flags;
    record.font = c.font;
    record.title = "The ] look";
    writeWhole(dir_ / "art.ans", kSauceArt + ansi::sauceTail(record));
    draw("-S");
    convertAndView("art.ans", "");
    comparePixels(c.width, 32);
    if (HasFatalFailure()) return;
  }
}

// Art of the other formats, in the PC's palette and font and 80 columns wide, converted by
// ans2irtl: its picture is ansilove's of the original file. ansilove draws bit 7 of XBin,
// PCBoard, ArtWorx and iCE Draw art as a bright background (Tundra's backgrounds are colours),
// so those are viewed with --ice. The last cell of each is a blank, as a glyph there would move
// the display file's cursor onto a row of its own.
std::string attributeCells(uint8_t first, uint8_t last) {
  std::string cells;
  for (unsigned attribute = first; attribute <= last; ++attribute) {
    cells.push_back(static_cast<char>('A' + attribute % 26));
    cells.push_back(static_cast<char>(attribute));
  }
  return cells;
}

TEST_F(AgainstAnsilove, BinArt) {
  ansi::SauceFields record;
  record.dataType = 5;
  record.fileType = 40;
  // Every attribute without bit 7 over two rows, the rest of the second row blank.
  std::string cells = attributeCells(0x00, 0x7F) + ansi::pairs(std::string(32, ' '), 0x07);
  writeWhole(dir_ / "art.bin", cells + ansi::sauceTail(record));
  draw("-c 80", "art.bin");
  convertAndView("art.bin", "");
  compare(2);
  // Bit 7 with the record's iCE colours.
  record.flags = 0x01;
  writeWhole(dir_ / "ice.bin",
             attributeCells(0x80, 0xCF) + ansi::pairs("  ", 0x07) + attributeCells(0xD0, 0xFF) +
                 ansi::pairs(std::string(30, ' '), 0x07) + ansi::sauceTail(record));
  draw("-c 80 -i", "ice.bin");
  convertAndView("ice.bin", "--ice");
  compare(2);
}

TEST_F(AgainstAnsilove, CompressedXBinArtWithThePcPaletteAndFont) {
  ansi::XBinParts parts;
  parts.height = 2;
  parts.flags = 0x04 | 0x08;  // compressed, iCE colours
  parts.palette = ansi::pcPalette6Bits();
  parts.font = ansi::pcFont();
  // Row 1: 40 pairs as they are, then one glyph in 40 attributes; row 2: 64 blanks on blue,
  // "XBin" in one attribute, and twelve blanks in 0x07.
  std::string pairs = attributeCells(0x70, 0x97);
  parts.cells = "\x27" + pairs.substr(0, 80);
  parts.cells +=
      "\x67"
      "\xB1";
  for (unsigned attribute = 0x98; attribute < 0xC0; ++attribute)
    parts.cells.push_back(static_cast<char>(attribute));
  parts.cells +=
      "\xFF \x1F"
      "\x83\x4EXBin"
      "\xCB \x07";
  writeWhole(dir_ / "art.xb", ansi::xbinFile(parts));
  draw("", "art.xb");
  convertAndView("art.xb", "--ice");
  compare(2);
}

TEST_F(AgainstAnsilove, PcBoardArt) {
  writeWhole(dir_ / "art.pcb",
             "gone@CLS@@X1FHello, @X4Ecaller!\r\n@X07plain @X9Fbright @X2Acodes@X07\r\n"
             "\xC9\xCD\xBB @X0Cred");
  draw("", "art.pcb");
  convertAndView("art.pcb", "--ice");
  compare(3);
}

TEST_F(AgainstAnsilove, TundraArt) {
  // PC colours in 24 bits; 90 glyphs wrap onto the second row.
  std::string body = ansi::tundraBoth('T', 0xFFFF55, 0x0000AA) + "undra " +
                     ansi::tundraForeground('2', 0xFF5555) + "4 bits" +
                     ansi::tundraBackground(' ', 0x55FF55) + std::string(60, '\xB1') +
                     ansi::tundraBoth('w', 0xAAAAAA, 0x000000) + "rapped onto row 2";
  writeWhole(dir_ / "art.tnd", ansi::tundraFile(body));
  draw("", "art.tnd");
  convertAndView("art.tnd", "--ice");
  compare(2);
}

TEST_F(AgainstAnsilove, ArtWorxArtWithThePcPaletteAndFont) {
  std::string cells = attributeCells(0x40, 0x8F) + attributeCells(0xF0, 0xFF) +
                      ansi::pairs(std::string(64, ' '), 0x07);
  writeWhole(dir_ / "art.adf",
             ansi::adfFile(ansi::egaPalette(ansi::pcPalette6Bits(), 0x3F), ansi::pcFont(), cells));
  draw("", "art.adf");
  convertAndView("art.adf", "--ice");
  compare(2);
}

TEST_F(AgainstAnsilove, IceDrawArtWithARun) {
  std::string cells = attributeCells(0xA0, 0xEF) + std::string("\x01\x00\x40\x00\xDB\x1C", 6) +
                      ansi::pairs("iCE", 0xE1) + ansi::pairs(std::string(13, ' '), 0x07);
  writeWhole(dir_ / "art.idf", ansi::idfFile(79, 1, cells, ansi::pcFont(), ansi::pcPalette6Bits()));
  draw("", "art.idf");
  convertAndView("art.idf", "--ice");
  compare(2);
}

#else

TEST(AgainstAnsilove, NeedsZlib) {
  GTEST_SKIP() << "built without zlib: the pictures cannot be read";
}

#endif

}  // namespace
}  // namespace irtl::viewer
