// Whole runs of ans2irtl over ZIP art packs, read through the real libarchive from files in
// memory: every art file into -o's directory, the text only when asked, names that would
// leave the directory refused, --info's list, one entry named as PACK:PATH, and the faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/art_files_for_test.h"
#include "ansi/with_libraries_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

namespace irtl {
namespace {

using ansi::pairs;
using ansi::ZipEntry;

struct PackRun {
  MemoryPlatform files;
  ansi::WithLibraries platform{files};
  int code = -1;
  void go(std::vector<std::string> words) {
    testkit::Arguments arguments("ans2irtl", std::move(words));
    code = runAnsiConverter(platform, arguments.argc(), arguments.argv());
  }
};

std::string header(std::string_view name, std::string_view type = "ANSI") {
  return "[comment\r\n\t" + std::string(name) + ": converted from " + std::string(type) +
         " art by ans2irtl.\r\n]";
}

std::string xbinArt() {
  ansi::XBinParts parts;
  parts.width = 2;
  parts.cells = pairs("XB", 0x1E);
  return ansi::xbinFile(parts);
}

// A pack as they come: art of two formats in folders, its text, a program, and a folder.
std::string artPack() {
  ansi::SauceFields record;
  record.title = "Kite Logo";
  return ansi::zipFile({
      {"ART/LOGO.ANS", "\x1B[1;33mHi" + ansi::sauceTail(record)},
      {"ART/", ""},
      {"ART/SMALL.XB", xbinArt()},
      {"FILE_ID.DIZ", "The Kite pack"},
      {"VIEWER.EXE", "MZ\x90"},
  });
}

TEST(ArtPack, ConvertsEveryArtFileIntoTheDirectory) {
  PackRun run;
  run.files.addFile("kite.zip", artPack());
  run.files.addDirectory("out");
  run.go({"-o", "out", "kite.zip"});
  EXPECT_EQ(run.code, kAnsiConverted) << run.files.stderrBytes();
  ASSERT_TRUE(run.files.hasFile("out/LOGO.irt"));
  EXPECT_EQ(
      *run.files.file("out/LOGO.irt"),
      "[comment\r\n\tkite.zip:art/logo.ans: converted from ANSI art by ans2irtl.\r\n]"
      "[comment sauce title \"Kite Logo\"\r\n][comment sauce date \"20260101\"\r\n][yellow]Hi");
  ASSERT_TRUE(run.files.hasFile("out/SMALL.irt"));
  EXPECT_EQ(*run.files.file("out/SMALL.irt"),
            header("kite.zip:art/small.xb", "XBin") + "[yellow on blue]XB");
  EXPECT_FALSE(run.files.hasFile("out/FILE_ID.irt"));
  EXPECT_FALSE(run.files.hasFile("out/VIEWER.irt"));
  EXPECT_EQ(run.files.stderrBytes(),
            "ans2irtl: note: kite.zip: text files left out: 1, the first FILE_ID.DIZ; "
            "--with-text converts them too\n"
            "ans2irtl: note: kite.zip: files that are no art left out: 1, the first "
            "VIEWER.EXE\n");

  PackRun withText;
  withText.files.addFile("kite.zip", artPack());
  withText.files.addDirectory("out");
  withText.go({"--with-text", "-o", "out", "kite.zip"});
  EXPECT_EQ(withText.code, kAnsiConverted);
  ASSERT_TRUE(withText.files.hasFile("out/FILE_ID.irt"));
  EXPECT_EQ(*withText.files.file("out/FILE_ID.irt"),
            header("kite.zip:file_id.diz") + "The Kite pack");
}

TEST(ArtPack, RefusesNamesThatLeaveTheDirectoryAndTwoFilesForOneSource) {
  PackRun run;
  run.files.addFile("evil.zip", ansi::zipFile({
                                    {"../up.ans", "up"},
                                    {"/etc/abs.ans", "abs"},
                                    {"a/same.ans", "first"},
                                    {"b/same.ans", "second"},
                                    {"fine.ans", "fine"},
                                }));
  run.files.addDirectory("out");
  run.files.addFile("fine.ans", "on disk");
  run.go({"-o", "out", "evil.zip", "fine.ans"});
  EXPECT_EQ(run.code, kAnsiInputFailed);
  EXPECT_EQ(run.files.stderrBytes(),
            "ans2irtl: refused evil.zip:../up.ans: its name leads out of the directory\n"
            "ans2irtl: refused evil.zip:/etc/abs.ans: its name leads out of the directory\n"
            "ans2irtl: cannot convert evil.zip:b/same.ans: another art file was written to "
            "out/same.irt\n"
            "ans2irtl: cannot convert fine.ans: another art file was written to out/fine.irt\n");
  EXPECT_FALSE(run.files.hasFile("up.irt"));
  EXPECT_EQ(*run.files.file("out/same.irt"), header("evil.zip:a/same.ans") + "first");
  EXPECT_EQ(*run.files.file("out/fine.irt"), header("evil.zip:fine.ans") + "fine");
}

TEST(ArtPack, InfoListsTheEntriesWithTheirTitles) {
  PackRun run;
  run.files.addFile("kite.zip", artPack());
  run.go({"--info", "kite.zip"});
  EXPECT_EQ(run.code, kAnsiConverted) << run.files.stderrBytes();
  EXPECT_EQ(run.files.stdoutBytes(),
            "ART/LOGO.ANS: ANSI, 138 bytes, title \"Kite Logo\"\n"
            "ART/SMALL.XB: XBin, 15 bytes\n"
            "FILE_ID.DIZ: text, 13 bytes\n"
            "VIEWER.EXE: no art, 3 bytes\n");

  PackRun entry;
  entry.files.addFile("kite.zip", artPack());
  entry.go({"--info", "kite.zip:ART/SMALL.XB"});
  EXPECT_EQ(entry.files.stdoutBytes(), "no SAUCE record\nWidth: 2\nRows: 1\nType: XBin\n");
}

TEST(ArtPack, OneEntryNamedAsPackColonPath) {
  PackRun run;
  run.files.addFile("kite.zip", artPack());
  run.go({"kite.zip:ART/SMALL.XB"});
  EXPECT_EQ(run.code, kAnsiConverted) << run.files.stderrBytes();
  EXPECT_EQ(run.files.stdoutBytes(),
            header("kite.zip:art/small.xb", "XBin") + "[yellow on blue]XB");

  PackRun missing;
  missing.files.addFile("kite.zip", artPack());
  missing.go({"kite.zip:ART/NONE.ANS"});
  EXPECT_EQ(missing.code, kAnsiInputFailed);
  EXPECT_EQ(missing.files.stderrBytes(),
            "ans2irtl: cannot open kite.zip:ART/NONE.ANS: the pack holds no such file\n");

  // A pack without -o or --info names no one source.
  PackRun whole;
  whole.files.addFile("kite.zip", artPack());
  whole.go({"kite.zip", "out.irt"});
  EXPECT_EQ(whole.code, kAnsiUsage);
  EXPECT_EQ(whole.files.stderrBytes(),
            "ans2irtl: cannot convert kite.zip: it is an art pack: name one of its files as "
            "PACK:PATH, or convert them all with -o DIRECTORY\n");
  EXPECT_FALSE(whole.files.hasFile("out.irt"));
}

TEST(ArtPack, BoundsWhatItHoldsAndSaysWhatItCannotRead) {
  // An entry larger than 64 MiB is refused before it is read; the next is converted.
  PackRun large;
  large.files.addFile(
      "big.zip", ansi::zipFile({{"huge.bin", "", uint64_t{65} << 20}, {"small.ans", "small"}}));
  large.files.addDirectory("out");
  large.go({"-o", "out", "big.zip"});
  EXPECT_EQ(large.code, kAnsiInputFailed);
  EXPECT_EQ(large.files.stderrBytes(),
            "ans2irtl: cannot read big.zip:huge.bin: it is larger than 64 MiB, the most held in "
            "memory\n");
  EXPECT_EQ(*large.files.file("out/small.irt"), header("big.zip:small.ans") + "small");

  PackRun broken;
  std::string pack = artPack();
  broken.files.addFile("broken.zip", pack.substr(0, 40));
  broken.files.addDirectory("out");
  broken.go({"-o", "out", "broken.zip"});
  EXPECT_EQ(broken.code, kAnsiInputFailed);
  EXPECT_EQ(broken.files.stderrBytes().rfind("ans2irtl: cannot read broken.zip: ", 0), 0u)
      << broken.files.stderrBytes();

  // An output that names the pack itself does not replace it.
  PackRun self;
  self.files.addFile("kite.zip", artPack());
  self.go({"kite.zip:ART/SMALL.XB", "kite.zip"});
  EXPECT_EQ(self.code, kAnsiOutputFailed);
  EXPECT_EQ(*self.files.file("kite.zip"), artPack());
}

// A pack's sources go into -o's directory, made first as mkdir -p makes it; a pack whose file
// cannot be read says why, in the system's words.
TEST(ArtPack, MakesTheDirectoryAndSaysWhyThePackCannotBeRead) {
  PackRun run;
  run.files.addFile("kite.zip", artPack());
  run.go({"-o", "new/out", "kite.zip"});
  EXPECT_EQ(run.code, kAnsiConverted) << run.files.stderrBytes();
  EXPECT_TRUE(run.files.hasDirectory("new/out"));
  EXPECT_TRUE(run.files.hasFile("new/out/LOGO.irt"));
  EXPECT_TRUE(run.files.hasFile("new/out/SMALL.irt"));

  for (const char* words : {"-o", "--info", ""}) {
    SCOPED_TRACE(words);
    PackRun failing;
    failing.files.addFile("kite.zip", artPack());
    failing.files.failRead("kite.zip", 8, EIO);
    std::vector<std::string> args = {"kite.zip"};
    if (std::string_view(words) == "-o") args = {"-o", "out", "kite.zip"};
    if (std::string_view(words) == "--info") args = {"--info", "kite.zip"};
    if (*words == 0) args = {"kite.zip:ART/SMALL.XB"};
    failing.go(args);
    EXPECT_EQ(failing.code, kAnsiInputFailed);
    EXPECT_EQ(failing.files.stderrBytes(),
              "ans2irtl: cannot read kite.zip: a read failed: Input/output error\n");
  }
}

// The reason a name cannot be opened is the whole name's, not that of a part before a colon
// that was tried as a pack.
TEST(ArtPack, ANameThatIsNoPackGivesItsOwnReason) {
  PackRun run;
  run.files.addFile("locked:art.ans", "art");
  run.files.failOpen("locked:art.ans", kAccessDenied, EACCES);
  run.go({"locked:art.ans"});
  EXPECT_EQ(run.code, kAnsiInputFailed);
  EXPECT_EQ(run.files.stderrBytes(), "ans2irtl: cannot open locked:art.ans: Permission denied\n");
}

TEST(ArtPack, WithoutLibarchiveThePackCannotBeRead) {
  MemoryPlatform files;  // loads no library
  files.addFile("kite.zip", artPack());
  testkit::Arguments arguments("ans2irtl", {"kite.zip:FILE_ID.DIZ"});
  EXPECT_EQ(runAnsiConverter(files, arguments.argc(), arguments.argv()), kAnsiInputFailed);
  EXPECT_EQ(files.stderrBytes(),
            "ans2irtl: cannot read kite.zip: libarchive cannot be loaded (libarchive.so.13, "
            "Debian's libarchive13)\n");
}

}  // namespace
}  // namespace irtl
