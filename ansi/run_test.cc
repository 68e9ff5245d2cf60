// Whole runs of ans2irtl: the command line, where the source goes, --info, the warnings, the
// faults; and the three screens drawn for the tests, converted, compiled and compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/cells_for_test.h"
#include "compiler/irtc.h"
#include "platform/memory_exhaustion_for_test.h"
#include "platform/memory_platform.h"

namespace irtl {
namespace {

const std::string kTryHelp = "Try 'ans2irtl --help' for more information.\n";

struct ConverterRun {
  MemoryPlatform platform;
  int code = -1;
  void go(std::vector<std::string> words) {
    words.insert(words.begin(), "ans2irtl");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    code = runAnsiConverter(platform, static_cast<int>(words.size()), argv.data());
  }
};

std::string header(std::string_view name) {
  return "[comment\r\n\t" + std::string(name) + ": converted from ANSI art by ans2irtl.\r\n]";
}

std::string sauceRecord(std::string_view title, std::string_view author, std::string_view group,
                        uint16_t width) {
  auto field = [](std::string_view text, size_t size) {
    std::string out(text.substr(0, size));
    out.resize(size, ' ');
    return out;
  };
  std::string record = "SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20);
  record += "20261222" + std::string(4, '\0');
  record.push_back(1);  // character art
  record.push_back(1);
  record.push_back(static_cast<char>(width & 0xFF));
  record.push_back(static_cast<char>(width >> 8));
  record.resize(ansi::kSauceSize, '\0');
  return record;
}

TEST(AnsiRun, NamedFilesAndStandardStreams) {
  const std::string art = "\x1B[1;33mHi\x1B[0m!";
  const std::string body = "[yellow]Hi[gray]!";
  {
    ConverterRun run;
    run.platform.addFile("ART.ANS", art);
    run.go({"ART.ANS", "out.irt"});
    EXPECT_EQ(run.code, kAnsiConverted);
    ASSERT_TRUE(run.platform.hasFile("out.irt"));
    EXPECT_EQ(*run.platform.file("out.irt"), header("art.ans") + body);
    EXPECT_EQ(run.platform.stdoutBytes(), "");
    EXPECT_EQ(run.platform.stderrBytes(), "");
  }
  {
    ConverterRun run;
    run.platform.addFile("art.ans", art);
    run.go({"art.ans", "-"});
    EXPECT_EQ(run.platform.stdoutBytes(), header("art.ans") + body);
  }
  {
    ConverterRun run;
    run.platform.setStdin(art);
    run.go({"-"});
    EXPECT_EQ(run.code, kAnsiConverted);
    EXPECT_EQ(run.platform.stdoutBytes(), header("standard input") + body);
  }
}

TEST(AnsiRun, CommandLineMistakes) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case cases[] = {
      {{}, "ans2irtl: no ANSI file named\n"},
      {{"a.ans", "--wide"}, "ans2irtl: unknown option --wide\n"},
      {{"a.ans", "b.irt", "c.irt"}, "ans2irtl: too many file names c.irt\n"},
      {{""}, "ans2irtl: empty file name\n"},
      {{"--info", "a.ans", "b.irt"}, "ans2irtl: --info takes no source file: b.irt\n"},
  };
  for (const Case& c : cases) {
    ConverterRun run;
    run.go(c.words);
    EXPECT_EQ(run.code, kAnsiUsage);
    EXPECT_EQ(run.platform.stderrBytes(), c.message + kTryHelp);
  }
}

TEST(AnsiRun, OptionsAfterTheNamesAndNamesAfterDashDash) {
  ConverterRun run;
  run.platform.addFile("-x.ans", "ok");
  run.go({"--", "-x.ans", "out.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(*run.platform.file("out.irt"), header("-x.ans") + "ok");

  ConverterRun help;
  help.go({"a.ans", "--help"});
  EXPECT_EQ(help.code, kAnsiConverted);
  EXPECT_NE(help.platform.stdoutBytes().find("Usage: ans2irtl [OPTION]... ANSI-FILE [SOURCE-FILE]"),
            std::string::npos);
  ConverterRun version;
  version.go({"--version"});
  EXPECT_EQ(version.platform.stdoutBytes(), "ans2irtl (IRTL tools) 1.0.0\n");
}

TEST(AnsiRun, InputAndOutputFaults) {
  {
    ConverterRun run;
    run.go({"missing.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiInputFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot open missing.ans\n");
    EXPECT_FALSE(run.platform.hasFile("out.irt"));
  }
  {
    ConverterRun run;
    run.platform.addFile("a.ans", std::string(200, 'x'));
    run.platform.failRead("a.ans", 100);
    run.go({"a.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiInputFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot read a.ans\n");
    EXPECT_FALSE(run.platform.hasFile("out.irt"));
  }
  {
    ConverterRun run;
    run.platform.addFile("a.ans", "art");
    run.go({"a.ans", "a.ans"});
    EXPECT_EQ(run.code, kAnsiOutputFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot create a.ans: it is the ANSI file\n");
    EXPECT_EQ(*run.platform.file("a.ans"), "art");
  }
  {
    ConverterRun run;
    run.platform.addFile("a.ans", "art");
    run.platform.failOpen("out.irt", kAccessDenied);
    run.go({"a.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiOutputFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot create out.irt\n");
  }
  // A source that cannot be written whole, or cannot take its name's place, leaves the old
  // file as it was.
  for (bool commitFails : {false, true}) {
    ConverterRun run;
    run.platform.addFile("a.ans", "art");
    run.platform.addFile("out.irt", "the old source");
    if (commitFails) {
      run.platform.failCommit("out.irt");
    } else {
      run.platform.failWrite("out.irt", 10, false);
    }
    run.go({"a.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiWriteFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: write error on out.irt\n");
    EXPECT_EQ(*run.platform.file("out.irt"), "the old source");
  }
  {
    // Memory that runs out while the art is read (the standard library throws).
    MemoryPlatform platform;
    platform.addFile("a.ans", "art");
    ExhaustingPlatform exhausting(platform, 0);
    const char* argv[] = {"ans2irtl", "a.ans", "out.irt", nullptr};
    EXPECT_EQ(runAnsiConverter(exhausting, 3, argv), kAnsiInputFailed);
    EXPECT_EQ(platform.stderrBytes(), "ans2irtl: not enough memory for a.ans\n");
    EXPECT_FALSE(platform.hasFile("out.irt"));
    EXPECT_EQ(platform.openHandleCount(), 0u);
  }
}

TEST(AnsiRun, WarnsWithTheCountOfEachKindLeftOut) {
  ConverterRun run;
  std::string art = "\x1B[?25l\x1B[6n\x01\x02" + std::string(90, 'w');
  run.platform.addFile("a.ans", art + "\x1A" + sauceRecord("T", "A", "G", 100));
  run.go({"a.ans", "out.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 2 escape sequences that mean nothing here were skipped\n"
            "ans2irtl: warning: 2 control glyphs that a display file cannot show were written "
            "as blanks\n"
            "ans2irtl: warning: 12 cells past column 80 were left out (a display file is 80 "
            "columns wide)\n");
}

TEST(AnsiRun, InfoShowsTheSauceRecord) {
  ConverterRun run;
  run.platform.addFile("a.ans", "art\x1A" + sauceRecord("Dark Tower", "Ada", "Kite", 132));
  run.go({"--info", "a.ans"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stdoutBytes(),
            "Title: Dark Tower\nAuthor: Ada\nGroup: Kite\nWidth: 132\nRows: 1\n");

  ConverterRun plain;
  plain.platform.addFile("b.ans", "a\r\nb");
  plain.go({"b.ans", "--info"});
  EXPECT_EQ(plain.platform.stdoutBytes(), "no SAUCE record\nWidth: 80\nRows: 2\n");

  // Fields that would act on the terminal (a window title, a clear) are shown escaped, as are
  // PC characters and the backslash.
  ConverterRun hostile;
  hostile.platform.addFile(
      "c.ans", "x\x1A" + sauceRecord("\x1B]0;owned\x07\x1B[2J", "C:\\ART", "\xC9\xCD", 0));
  hostile.go({"--info", "c.ans"});
  EXPECT_EQ(hostile.platform.stdoutBytes(),
            "Title: \\x1B]0;owned\\x07\\x1B[2J\nAuthor: C:\\x5CART\nGroup: \\xC9\\xCD\n"
            "Width: 80\nRows: 1\n");
}

TEST(AnsiRun, SauceWidthDrawsTheArtAndTitleGoesInTheHeader) {
  ConverterRun run;
  // 100 columns: the 90 cells stay on row 1 and "b" starts row 2 only after the line end.
  std::string art = std::string(90, 'a') + "\r\nb";
  run.platform.addFile("w.ans", art + "\x1A" + sauceRecord("Wide", "Ada", "", 100));
  run.go({"w.ans", "out.irt"});
  EXPECT_EQ(*run.platform.file("out.irt"),
            "[comment\r\n\tw.ans: converted from ANSI art by ans2irtl.\r\n\tTitle: Wide\r\n\t"
            "Author: Ada\r\n]" +
                std::string(80, 'a') + "b");
}

TEST(AnsiRun, SauceWithoutEndOfArtIsNoArt) {
  ConverterRun run;
  run.platform.addFile("w.ans", "xy" + sauceRecord("T", "", "", 0));
  run.go({"w.ans", "-"});
  EXPECT_EQ(run.platform.stdoutBytes(),
            "[comment\r\n\tw.ans: converted from ANSI art by ans2irtl.\r\n\tTitle: T\r\n]xy");
}

TEST(AnsiRun, PipeWithAWideRecordIsDrawn80Wide) {
  ConverterRun run;
  run.platform.setStdin("ab\x1A" + sauceRecord("T", "", "", 132));
  run.go({"-"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stdoutBytes(),
            "[comment\r\n\tstandard input: converted from ANSI art by ans2irtl.\r\n\tTitle: "
            "T\r\n]ab");
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 132 columns asked for by the SAUCE record were not used: the "
            "art came through a pipe and was drawn 80 columns wide\n");
}

std::string readTestFile(const std::string& name) {
  std::string path = std::string(IRTL_ANSI_TESTDATA) + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  std::string bytes;
  if (file == nullptr) return bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

class AnsiDrawnScreens : public ::testing::TestWithParam<const char*> {};

// Each screen through the program: the source compiles without a warning into a display file
// no larger than the art that shows the art's cells.
TEST_P(AnsiDrawnScreens, CompiledConversionShowsTheSameCellsAndIsNoLarger) {
  std::string art = readTestFile(GetParam());
  ASSERT_FALSE(art.empty());
  ConverterRun run;
  run.platform.addFile("art.ans", art);
  run.go({"art.ans", "art.irt"});
  ASSERT_EQ(run.code, kAnsiConverted) << run.platform.stderrBytes();
  const std::string& source = *run.platform.file("art.irt");
  testkit::Compiled compiled = testkit::compileInMemory(source);
  EXPECT_EQ(compiled.exitCode, kExitCompleted);
  EXPECT_FALSE(compiled.warned) << compiled.messages;
  const std::string& display = compiled.display;
  EXPECT_LE(display.size(), art.size());

  // The art drawn as the program draws it: the width from its record, the art up to 0x1A.
  ansi::Sauce sauce;
  if (art.size() >= ansi::kSauceSize) {
    ansi::readSauce(reinterpret_cast<const uint8_t*>(art.data()) + art.size() - ansi::kSauceSize,
                    sauce);
  }
  auto screen = std::make_unique<ansi::AnsiScreen>();
  ansi::drawAnsi(*screen, art, sauce.width != 0 ? sauce.width : ansi::kDefaultWidth);
  auto shown = std::make_unique<screen::Screen>();
  screen::ViewSettings settings;
  testkit::showDisplay(*shown, settings, display);
  EXPECT_EQ(ansi::firstDifference(*screen, *shown), "");
  EXPECT_EQ(run.platform.stderrBytes().find("escape sequences"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Testdata, AnsiDrawnScreens,
                         ::testing::Values("logo.ans", "menu.ans", "wide.ans"));

}  // namespace
}  // namespace irtl
