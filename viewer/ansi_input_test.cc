// irtlview --ansi-in: ANSI art shown through ans2irtl's screen model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/archive_library.h"
#include "ansi/art_files_for_test.h"
#include "ansi/with_libraries_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"

namespace irtl::viewer {
namespace {

int view(Platform& platform, std::vector<std::string> words) {
  testkit::Arguments arguments("irtlview", std::move(words));
  return runViewer(platform, arguments.argc(), arguments.argv());
}

TEST(AnsiIn, ShowsTheArtAsItsScreenModelDrawsIt) {
  MemoryPlatform platform;
  // LF goes to column 1 of the next line, ESC [ 2 C steps over two cells, 0x1A ends the art.
  platform.addFile("art.ans", "ab\ncd\x1B[2Ce\x1B[31m!\r\n\tx\x1Ahidden");
  EXPECT_EQ(view(platform, {"--text", "--ansi-in", "art.ans"}), kViewed);
  EXPECT_EQ(platform.stdoutBytes(), "ab\ncd  e!\n        x\n");
}

TEST(AnsiIn, ShowsTheSameScreenAsTheCompiledConversion) {
  MemoryPlatform platform;
  platform.addFile("art.ans", "\x1B[1;33;44mHi\x1B[0m\r\n\x1B[5C\x1B[7m*");
  // What ans2irtl writes for it, compiled.
  platform.addFile("art.bin",
                   testkit::compileIrtl("[yellow on blue]Hi\r\n[gray]     [black on gray]*"));
  EXPECT_EQ(view(platform, {"--html", "ansi.html", "--ansi-in", "art.ans"}), kViewed);
  EXPECT_EQ(view(platform, {"--html", "display.html", "art.bin"}), kViewed);
  ASSERT_TRUE(platform.hasFile("ansi.html") && platform.hasFile("display.html"));
  std::string fromArt = *platform.file("ansi.html");
  std::string fromDisplay = *platform.file("display.html");
  // The pages differ only in their titles (the file names).
  size_t at = fromArt.find("art.ans");
  ASSERT_NE(at, std::string::npos);
  fromArt.replace(at, 7, "art.bin");
  EXPECT_EQ(fromArt, fromDisplay);
}

// The art's width and the columns shown, given as to ans2irtl.
TEST(AnsiIn, TakesTheWidthAndTheColumnsShown) {
  struct Case {
    std::vector<std::string> options;
    std::string shown;
  };
  const Case cases[] = {
      {{}, "0123456789ABCDEFGHIJ\n"},
      // The last column written, the cursor stands on the next row.
      {{"--columns", "10"}, "0123456789\nABCDEFGHIJ\n\n"},
      {{"--columns=10", "--left=3"}, "23456789\nCDEFGHIJ\n\n"},
  };
  // Art by its name takes them as art named with --ansi-in does.
  for (const Case& c : cases) {
    for (const std::vector<std::string>& named :
         {std::vector<std::string>{"--ansi-in", "wide.ans"}, {"wide.ans"}}) {
      MemoryPlatform platform;
      platform.addFile("wide.ans", "0123456789ABCDEFGHIJ");
      std::vector<std::string> words = {"--text"};
      words.insert(words.end(), named.begin(), named.end());
      words.insert(words.end(), c.options.begin(), c.options.end());
      EXPECT_EQ(view(platform, words), kViewed) << platform.stderrBytes();
      EXPECT_EQ(platform.stdoutBytes(), c.shown);
    }
  }
  const std::vector<std::string> wrong[] = {{"a.bin", "--columns", "132"},
                                            {"--source", "a.ans", "--left", "2"},
                                            {"--ansi-in", "a.ans", "--left", "0"}};
  for (const std::vector<std::string>& words : wrong) {
    MemoryPlatform platform;
    EXPECT_EQ(view(platform, words), kViewerUsage);
  }
}

TEST(AnsiIn, RefusesAPageThatWouldOverwriteTheArt) {
  MemoryPlatform platform;
  platform.addFile("art.ans", "art");
  EXPECT_EQ(view(platform, {"--ansi-in", "art.ans", "--html", "art.ans"}), kViewerOutputFailed);
  EXPECT_EQ(*platform.file("art.ans"), "art");
}

TEST(AnsiIn, MissingFileAndSecondName) {
  MemoryPlatform platform;
  EXPECT_EQ(view(platform, {"--ansi-in", "none.ans"}), kViewerInputFailed);
  EXPECT_EQ(platform.stderrBytes(), "irtlview: cannot open none.ans: No such file or directory\n");
  MemoryPlatform second;
  EXPECT_EQ(view(second, {"a.bin", "--ansi-in", "b.ans"}), kViewerUsage);
}

// Every format ans2irtl reads, found or given with --type, and an entry of a ZIP pack.
TEST(AnsiIn, ArtOfTheOtherFormatsAndAnEntryOfAPack) {
  if (!ansi::kPacksBuilt) GTEST_SKIP() << "this build reads no ZIP packs";
  ansi::XBinParts parts;
  parts.width = 3;
  parts.cells = ansi::pairs("XB!", 0x1E);
  MemoryPlatform files;
  ansi::WithLibraries platform(files);
  files.addFile("art.xb", ansi::xbinFile(parts));
  files.addFile("cells.dat", ansi::pairs("BIN", 0x07));
  files.addFile("pack.zip", ansi::zipFile({{"in/ART.XB", ansi::xbinFile(parts)}}));
  EXPECT_EQ(view(platform, {"--text", "--ansi-in", "art.xb"}), kViewed) << files.stderrBytes();
  EXPECT_EQ(view(platform, {"--text", "--ansi-in", "cells.dat", "--type", "bin"}), kViewed);
  EXPECT_EQ(view(platform, {"--text", "--ansi-in", "pack.zip:in/ART.XB"}), kViewed);
  // --type says it is art by itself.
  EXPECT_EQ(view(platform, {"--text", "cells.dat", "--type", "bin"}), kViewed);
  EXPECT_EQ(files.stdoutBytes(), "XB!\nBIN\nXB!\nBIN\n");
  EXPECT_EQ(files.stderrBytes(), "");

  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case failing[] = {
      {{"--ansi-in", "pack.zip"},
       "irtlview: cannot show pack.zip: it is an art pack: name one of its files as PACK:PATH\n"},
      {{"--ansi-in", "pack.zip:in/none"},
       "irtlview: cannot open pack.zip:in/none: the pack holds no such file\n"},
      {{"--ansi-in", "cells.dat", "--type", "xb"},
       "irtlview: cannot read cells.dat: it is no XBin file: it does not start with an XBin "
       "header\n"},
  };
  for (const Case& c : failing) {
    MemoryPlatform other;
    ansi::WithLibraries withLibraries(other);
    other.addFile("pack.zip", ansi::zipFile({{"in/ART.XB", ansi::xbinFile(parts)}}));
    other.addFile("cells.dat", ansi::pairs("BIN", 0x07));
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "--text");
    EXPECT_EQ(view(withLibraries, words), kViewerInputFailed);
    EXPECT_EQ(other.stderrBytes(), c.message);
  }
  for (const char* other : {"--source", "--display"}) {
    MemoryPlatform usage;
    EXPECT_EQ(view(usage, {"--type", "xb", other, "a.bin"}), kViewerUsage);
    EXPECT_EQ(
        usage.stderrBytes(),
        "irtlview: --type goes with --ansi-in\nTry 'irtlview --help' for more information.\n");
  }
}

// Art that cannot be opened or read says why, in the system's words: a file of a format read
// at a place, an entry's pack, a name whose part before a colon was tried as a pack.
TEST(AnsiIn, SaysWhyTheArtCannotBeOpenedOrRead) {
  if (!ansi::kPacksBuilt) GTEST_SKIP() << "this build reads no ZIP packs";
  ansi::XBinParts parts;
  parts.width = 3;
  parts.cells = ansi::pairs("XB!", 0x1E);
  struct Case {
    const char* art;
    std::string message;
  };
  const Case cases[] = {
      {"art.xb", "irtlview: cannot read art.xb: Input/output error\n"},
      {"pack.zip:in/ART.XB", "irtlview: cannot read pack.zip: a read failed: Input/output error\n"},
      {"locked:art.ans", "irtlview: cannot open locked:art.ans: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    MemoryPlatform files;
    ansi::WithLibraries platform(files);
    files.addFile("art.xb", ansi::xbinFile(parts));
    files.failRead("art.xb", 12, EIO);
    files.addFile("pack.zip", ansi::zipFile({{"in/ART.XB", ansi::xbinFile(parts)}}));
    files.failRead("pack.zip", 8, EIO);
    files.addFile("locked:art.ans", "art");
    files.failOpen("locked:art.ans", kAccessDenied, EACCES);
    EXPECT_EQ(view(platform, {"--text", "--ansi-in", c.art}), kViewerInputFailed);
    EXPECT_EQ(files.stderrBytes(), c.message);
  }
}

}  // namespace
}  // namespace irtl::viewer
