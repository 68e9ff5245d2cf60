// Whole runs of ans2irtl over art of the formats besides ANSI: the source's header, the
// warnings of what the display file cannot hold (their places as rows and columns of the art),
// the notes, --type and --info.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/art_files_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

namespace irtl {
namespace {

using ansi::pairs;

struct FormatRun {
  MemoryPlatform platform;
  int code = -1;
  void go(std::vector<std::string> words) {
    testkit::Arguments arguments("ans2irtl", std::move(words));
    code = runAnsiConverter(platform, arguments.argc(), arguments.argv());
  }
};

TEST(FormatRuns, WarningsOfCellArtNameRowsAndColumns) {
  FormatRun run;
  run.platform.addFile("wide.bin", pairs(std::string(81, 'x'), 0x07) + "z");
  run.go({"wide.bin", "wide.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 1 cells past column 80 were left out (a display file is 80 "
            "columns wide), the first at wide.bin, row 1, column 81\n"
            "ans2irtl: warning: 1 cells are missing where the file ends early (they stay blank), "
            "the first at wide.bin, row 1, column 82\n");
  EXPECT_EQ(
      *run.platform.file("wide.irt"),
      "[comment\r\n\twide.bin: converted from BIN art by ans2irtl.\r\n]" + std::string(80, 'x'));
}

TEST(FormatRuns, TheArtsOwnFontAndIceColoursInTheHeaderAndTheMessages) {
  std::string font = ansi::pcFont() + ansi::pcFont();
  font[(256 + 'A') * 16] = '\x7E';  // bit 3 of the attribute takes the second 256 glyphs
  ansi::XBinParts parts;
  parts.width = 2;
  parts.flags = 0x08 | 0x10;  // iCE colours, 512 characters
  parts.font = font;
  parts.cells = pairs("AB", 0x9F);
  FormatRun run;
  run.platform.addFile("own.xb", ansi::xbinFile(parts));
  run.go({"--columns", "40", "own.xb", "own.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(*run.platform.file("own.irt"),
            "[comment\r\n\town.xb: converted from XBin art by ans2irtl.\r\n"
            "\tiCE colours: bit 7 of an attribute is a bright background, not blinking (irtlview "
            "--ice shows it so).\r\n"
            "\tFont: its own, from the XBin file\r\n][comment sauce flags ice\r\n]"
            "[white on lightblue]AB");
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 1 cells show glyphs that the art's own font draws otherwise than "
            "the PC font, which a display file shows, the first at own.xb, row 1, column 1\n"
            "ans2irtl: warning: own.xb: the art's font has 512 characters; a display file shows "
            "256, the PC font's\n"
            "ans2irtl: note: --columns was not used: XBin art gives its own width, 2 columns\n"
            "ans2irtl: note: the XBin header asks for iCE colours: bit 7 of an attribute is a "
            "bright background, not blinking; show the display file with irtlview --ice\n");
}

TEST(FormatRuns, ARecordsFontNameIsKeptAndSaid) {
  ansi::SauceFields record;
  record.font = "Amiga Topaz 1+";
  FormatRun run;
  run.platform.addFile("amiga.ans", "hi" + ansi::sauceTail(record));
  run.go({"amiga.ans", "amiga.irt"});
  EXPECT_EQ(*run.platform.file("amiga.irt"),
            "[comment\r\n\tamiga.ans: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce date \"20260101\"\r\n][comment sauce font \"Amiga Topaz 1+\"\r\n]hi");
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: amiga.ans: the SAUCE record asks for the font Amiga Topaz 1+, "
            "not the PC font that a display file shows (the source's header comment keeps the "
            "name)\n");

  // The PC font's names are no loss.
  for (std::string font : {"IBM VGA", "IBM VGA 437"}) {
    record.font = font;
    FormatRun vga;
    vga.platform.addFile("vga.ans", "hi" + ansi::sauceTail(record));
    vga.go({"vga.ans", "vga.irt"});
    EXPECT_EQ(vga.platform.stderrBytes(), "");
  }
}

TEST(FormatRuns, PaletteColoursThatAreNoPcColours) {
  ansi::SauceFields record;
  record.dataType = 1;
  record.fileType = 8;
  FormatRun run;
  run.platform.addFile(
      "art.dat", ansi::tundraFile(ansi::tundraBoth('a', 0x00FF00, 0)) + ansi::sauceTail(record));
  run.go({"art.dat", "art.irt"});
  EXPECT_EQ(*run.platform.file("art.irt"),
            "[comment\r\n\tart.dat: converted from Tundra art by ans2irtl.\r\n]"
            "[comment sauce date \"20260101\"\r\n][green]a");
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 1 cells in colours that are no PC colour were drawn in the "
            "nearest PC colours, the first at art.dat, row 1, column 1\n");
}

TEST(FormatRuns, TypeInfoAndThePipe) {
  FormatRun wrong;
  wrong.go({"--type", "zip", "a.ans"});
  EXPECT_EQ(wrong.code, kAnsiUsage);
  EXPECT_EQ(wrong.platform.stderrBytes(),
            "ans2irtl: --type wants ans, bin, xb, pcb, tnd, adf or idf, not zip\n"
            "Try 'ans2irtl --help' for more information.\n");

  FormatRun info;
  info.platform.addFile("a.txt", pairs("ABC", 0x1F));
  info.go({"--info", "--type", "bin", "--columns", "2", "a.txt"});
  EXPECT_EQ(info.platform.stdoutBytes(), "no SAUCE record\nWidth: 2\nRows: 2\nType: BIN\n");

  FormatRun notOne;
  notOne.platform.addFile("a.ans", "plain");
  notOne.go({"--type", "idf", "a.ans"});
  EXPECT_EQ(notOne.code, kAnsiInputFailed);
  EXPECT_EQ(notOne.platform.stderrBytes(),
            "ans2irtl: cannot read a.ans: it is no iCE Draw file: it does not start with 0x04 "
            "and 1.4\n");

  ansi::SauceFields binary;
  binary.dataType = 5;
  binary.fileType = 40;
  FormatRun piped;
  piped.platform.setStdin(pairs("AB", 0x1F) + ansi::sauceTail(binary));
  piped.go({"-"});
  EXPECT_EQ(piped.code, kAnsiConverted);
  EXPECT_NE(piped.platform.stderrBytes().find(
                "ans2irtl: note: the SAUCE record says the art is BIN, but it came through a pipe "
                "and was read as ANSI: give its format with --type\n"),
            std::string::npos)
      << piped.platform.stderrBytes();
  FormatRun given;
  given.platform.setStdin(pairs("AB", 0x1F) + ansi::sauceTail(binary));
  given.go({"--type", "bin", "-"});
  EXPECT_EQ(given.platform.stdoutBytes(),
            "[comment\r\n\tstandard input: converted from BIN art by ans2irtl.\r\n]"
            "[comment sauce date \"20260101\"\r\n][white on blue]AB");
}

}  // namespace
}  // namespace irtl
