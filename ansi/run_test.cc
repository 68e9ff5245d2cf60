// Whole runs of ans2irtl: the command line, where the source goes, --info, the warnings, the
// faults; and the three screens drawn for the tests, converted, compiled and compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/cells_for_test.h"
#include "compiler/irtc.h"
#include "platform/memory_exhaustion_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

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

// The fields of a SAUCE record, and the comment lines before it.
struct Record {
  std::string title;
  std::string author;
  std::string group;
  std::string date = "20261222";
  uint32_t fileSize = 0;
  uint8_t dataType = 1;  // character art
  uint8_t fileType = 1;  // ANSI
  uint16_t info[4] = {};
  uint8_t flags = 0;
  std::string font;
  std::vector<std::string> comments;
  int commentLines = -1;  // -1: as many as the comments
};

std::string padded(std::string_view text, size_t size, char fill = ' ') {
  std::string out(text.substr(0, size));
  out.resize(size, fill);
  return out;
}

void putLittleEndian(std::string& out, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// The comment block (when there are comments) and the record, as they end a file.
std::string sauceBlock(const Record& r) {
  std::string out;
  if (!r.comments.empty()) {
    out = "COMNT";
    for (const std::string& comment : r.comments) out += padded(comment, 64);
  }
  out += "SAUCE00" + padded(r.title, 35) + padded(r.author, 20) + padded(r.group, 20) +
         padded(r.date, 8);
  putLittleEndian(out, r.fileSize, 4);
  out.push_back(static_cast<char>(r.dataType));
  out.push_back(static_cast<char>(r.fileType));
  for (uint16_t value : r.info) putLittleEndian(out, value, 2);
  int lines = r.commentLines >= 0 ? r.commentLines : static_cast<int>(r.comments.size());
  out.push_back(static_cast<char>(lines));
  out.push_back(static_cast<char>(r.flags));
  out += padded(r.font, 22, '\0');
  return out;
}

std::string sauceRecord(std::string_view title, std::string_view author, std::string_view group,
                        uint16_t width) {
  Record record;
  record.title = title;
  record.author = author;
  record.group = group;
  record.info[0] = width;
  return sauceBlock(record);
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
      {{"a.ans", "--columns", "0"}, "ans2irtl: --columns wants a number of 1 to 1024, not 0\n"},
      {{"--columns=1025", "a.ans"}, "ans2irtl: --columns wants a number of 1 to 1024, not 1025\n"},
      {{"--left", "x", "a.ans"}, "ans2irtl: --left wants a column of 1 to 1024, not x\n"},
      {{"--encoding", "latin1", "a.ans"}, "ans2irtl: --encoding wants cp437 or utf8, not latin1\n"},
      {{"a.ans", "--columns"}, "ans2irtl: a value is missing after --columns\n"},
      {{"--left", "2", "a.ans", "--left=2"}, "ans2irtl: given twice: --left\n"},
      {{"-o", "out", "--info", "a.ans"}, "ans2irtl: --info writes no source files: -o\n"},
      {{"-o", "out", "a.ans", "-"}, "ans2irtl: -o takes no standard input: -\n"},
      {{"-o", "out", "art/x.ans", "x.txt", "y"},
       "ans2irtl: two ANSI files would be written to one source file: out/x.irt\n"},
      {{"-o", "", "a.ans"}, "ans2irtl: empty directory name after -o\n"},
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
    EXPECT_EQ(run.platform.stderrBytes(),
              "ans2irtl: cannot open missing.ans: No such file or directory\n");
    EXPECT_FALSE(run.platform.hasFile("out.irt"));
  }
  {
    ConverterRun run;
    run.platform.addFile("a.ans", std::string(200, 'x'));
    run.platform.failRead("a.ans", 100);
    run.go({"a.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiInputFailed);
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot read a.ans: Input/output error\n");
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
    EXPECT_EQ(run.platform.stderrBytes(), "ans2irtl: cannot create out.irt: Permission denied\n");
  }
  // A source that cannot be written whole, or cannot take its name's place, leaves the old
  // file as it was.
  for (bool commitFails : {false, true}) {
    ConverterRun run;
    run.platform.addFile("a.ans", "art");
    run.platform.addFile("out.irt", "the old source");
    if (commitFails) {
      run.platform.failCommit("out.irt", EROFS);
    } else {
      run.platform.failWrite("out.irt", 10, false);
    }
    run.go({"a.ans", "out.irt"});
    EXPECT_EQ(run.code, kAnsiWriteFailed);
    EXPECT_EQ(run.platform.stderrBytes(),
              commitFails ? "ans2irtl: write error on out.irt: Read-only file system\n"
                          : "ans2irtl: write error on out.irt: No space left on device\n");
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

TEST(AnsiRun, WarnsWithTheCountOfEachKindLeftOutAndTheFirstPlace) {
  ConverterRun run;
  std::string art = "\x1B[?25l\x1B[6n\x01\x02" + std::string(90, 'w');
  run.platform.addFile("a.ans", art + "\x1A" + sauceRecord("T", "A", "G", 100));
  run.go({"a.ans", "out.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: warning: 2 escape sequences that mean nothing here were skipped, the "
            "first at a.ans:1:1\n"
            "ans2irtl: warning: 2 control glyphs that a display file cannot show were written "
            "as blanks, the first at a.ans:1:11\n"
            "ans2irtl: warning: 12 cells past column 80 were left out (a display file is 80 "
            "columns wide), the first at a.ans:1:91\n");
}

// Whole conversions: the source after its header and the messages, worked out by hand.
struct Conversion {
  const char* name;
  std::string art;
  std::string body;
  std::string messages;
  bool fromPipe = false;
  std::vector<std::string> options = {};
};

const std::string kUtf8Art = "\x1B[31m\xE2\x96\x88\xE2\x96\x80 h\xC3\xA9llo";

const std::vector<Conversion>& conversions() {
  static const std::vector<Conversion> kConversions = {
      {"UTF-8 without a record is read as UTF-8", kUtf8Art, "[red]\xDB\xDF h\x82llo", ""},
      {"UTF-8 through a pipe", kUtf8Art, "[red]\xDB\xDF h\x82llo", "", true},
      {"UTF-8 with a record is PC characters", kUtf8Art + "\x1A" + sauceRecord("", "", "", 0),
       "[red]\xE2\x96\x88\xE2\x96\x80 h\xC3\xA9llo", ""},
      {"UTF-8 with a record through a pipe", kUtf8Art + "\x1A" + sauceRecord("", "", "", 0),
       "[red]\xE2\x96\x88\xE2\x96\x80 h\xC3\xA9llo", "", true},
      {"a byte that is no UTF-8 makes all of it PC characters", "\xC3\xA9 \xFF", "\xC3\xA9 \xFF",
       ""},
      {"a character across two blocks", std::string(65535, 'a') + "\xC3\xA9",
       std::string(65535, 'a') + "\x82", ""},
      {"characters without a PC glyph", "x\r\n\xE2\x82\xAC\xE2\x82\xAC", "x\r\n??",
       "ans2irtl: warning: 2 characters that have no glyph in the PC character set were written "
       "as ?, the first at a.ans:2:1\n"},
      {"rows past the most", "top\r\n" + std::string(70000, '\n') + "end",
       testkit::times("\r\n", 65535) + "end",
       "ans2irtl: warning: 4466 rows at the top were left out (the art is drawn on at most 65536 "
       "rows), the first at a.ans:65536:1\n"},
      {"a clear screen in the middle", "old\x1B[2Jnew", "new",
       "ans2irtl: warning: 1 rows drawn before a clear screen (ESC [2J) were left out, the first "
       "at a.ans:1:4\n"},
      {"24-bit colours become the nearest PC colours, counted", "\x1B[38;2;200;150;120mab", "ab",
       "ans2irtl: warning: 2 cells in colours that are no PC colour were drawn in the nearest PC "
       "colours, the first at a.ans:1:20\n"},
      // 80-column art may fill its rows and rely on the wrap: rows wrapped are no loss unless
      // the art looks wider (wider_art_test.cc).
      {"a row wrapped at column 80 with no width given", std::string(90, 'x'), std::string(90, 'x'),
       ""},
      {"rows wrapped where the art looks wider", testkit::times(std::string(132, 'x') + "\r\n", 4),
       testkit::times(std::string(132, 'x') + "\r\n", 4),
       "ans2irtl: warning: 4 rows wrapped at column 80, the first at a.ans:1:80; the art looks 132 "
       "columns wide (most of its lines are): give its width with --columns 132\n"},
      {"rows wrapped where a record met through a pipe is wider",
       std::string(90, 'x') + "\x1A" + sauceRecord("", "", "", 132), std::string(90, 'x'),
       "ans2irtl: warning: 1 rows wrapped at column 80, the first at standard input:1:80; the art "
       "looks 132 columns wide (its SAUCE record says so): give its width with --columns 132\n"
       "ans2irtl: warning: 132 columns asked for by the SAUCE record were not used: the art came "
       "through a pipe and was drawn 80 columns wide\n",
       true},
      {"--columns gives the width",
       std::string(90, 'x') + "\r\nb",
       std::string(80, 'x') + "b",
       "ans2irtl: warning: 10 cells past column 80 were left out (a display file is 80 columns "
       "wide), the first at a.ans:1:81\n",
       false,
       {"--columns", "100"}},
      {"--columns over the width of the record",
       std::string(90, 'x') + "\r\nb\x1A" + sauceRecord("", "", "", 132),
       std::string(40, 'x') + "\r\n" + std::string(40, 'x') + "\r\n" + std::string(10, 'x') +
           "\r\nb",
       "",
       false,
       {"--columns=40"}},
      {"--columns through a pipe whose record is wide",
       "ab\x1A" + sauceRecord("", "", "", 132),
       "ab",
       "",
       true,
       {"--columns", "132"}},
      {"--left chooses the columns shown",
       "0123456789" + std::string(80, 'y') + "z\x1A" + sauceRecord("", "", "", 132),
       std::string(80, 'y'),
       "ans2irtl: warning: 11 cells outside columns 11 to 90 were left out (a display file is 80 "
       "columns wide), the first at a.ans:1:1\n",
       false,
       {"--left", "11"}},
      {"--encoding cp437 reads UTF-8 as PC characters",
       kUtf8Art,
       "[red]\xE2\x96\x88\xE2\x96\x80 h\xC3\xA9llo",
       "",
       false,
       {"--encoding", "cp437"}},
      {"--encoding utf8 reads art with a record as UTF-8",
       kUtf8Art + "\x1A" + sauceRecord("", "", "", 0),
       "[red]\xDB\xDF h\x82llo",
       "",
       false,
       {"--encoding=utf8"}},
      {"--encoding utf8 over bytes that are no UTF-8",
       "a\xFF"
       "b",
       "a?b",
       "ans2irtl: warning: 1 bytes that are no UTF-8 were written as ?, the first at a.ans:1:2\n",
       false,
       {"--encoding", "utf8"}},
      {"no wrap warning when the record gives the width",
       std::string(90, 'x') + "\x1A" + sauceRecord("", "", "", 80), std::string(90, 'x'), ""},
  };
  return kConversions;
}

// A case shows as its name where GoogleTest prints the parameter.
void PrintTo(const Conversion& c, std::ostream* out) {
  *out << c.name;
}

class AnsiConversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(AnsiConversions, SourceAndMessagesWorkedOutByHand) {
  const Conversion& c = GetParam();
  ConverterRun run;
  std::vector<std::string> words = c.options;
  words.push_back(c.fromPipe ? "-" : "a.ans");
  words.push_back("out.irt");
  if (c.fromPipe) {
    run.platform.setStdin(c.art);
  } else {
    run.platform.addFile("a.ans", c.art);
  }
  run.go(words);
  EXPECT_EQ(run.code, kAnsiConverted);
  ASSERT_TRUE(run.platform.hasFile("out.irt"));
  const std::string& source = *run.platform.file("out.irt");
  // The records of these cases hold only their date, which the source keeps.
  std::string record =
      c.art.find("SAUCE00") != std::string::npos ? "[comment sauce date \"20261222\"\r\n]" : "";
  EXPECT_EQ(source, header(c.fromPipe ? "standard input" : "a.ans") + record + c.body);
  EXPECT_EQ(run.platform.stderrBytes(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiConversions, ::testing::ValuesIn(conversions()),
                         testkit::NameOfCase());

// -o: each file into its own source in the directory, named after it; a file that fails is
// reported and the others are still converted; the first failure gives the exit code.
TEST(AnsiRun, ManyFilesIntoADirectory) {
  ConverterRun run;
  run.platform.addDirectory("out");
  run.platform.addDirectory("art");
  run.platform.addFile("one.ans", "1");
  run.platform.addFile("art/two.ANS", "2%d");
  run.platform.addFile("three", "\x1B[31m3");
  run.platform.addFile(".hidden", "4");
  run.platform.addFile("out/five.irt", "an old source");
  run.platform.addFile("five.irt", "\x1B[1;1H5");
  run.go({"-o", "out/", "one.ans", "art/two.ANS", "missing.ans", "three", ".hidden", "five.irt",
          "--columns", "40"});
  EXPECT_EQ(run.code, kAnsiInputFailed);
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: cannot open missing.ans: No such file or directory\n");
  EXPECT_EQ(*run.platform.file("out/one.irt"), header("one.ans") + "1");
  EXPECT_EQ(*run.platform.file("out/two.irt"), header("art/two.ans") + "2%[0]d");
  EXPECT_EQ(*run.platform.file("out/three.irt"), header("three") + "[red]3");
  EXPECT_EQ(*run.platform.file("out/.hidden.irt"), header(".hidden") + "4");
  EXPECT_EQ(*run.platform.file("out/five.irt"), header("five.irt") + "5");
  EXPECT_FALSE(run.platform.hasFile("out/missing.irt"));
  EXPECT_EQ(run.platform.openHandleCount(), 0u);

  // A source that would replace its own ANSI file is refused, and the others are written.
  ConverterRun self;
  self.platform.addDirectory("d");
  self.platform.addFile("d/a.irt", "art");
  self.platform.addFile("b.ans", "b");
  self.go({"d/a.irt", "b.ans", "-o", "d"});
  EXPECT_EQ(self.code, kAnsiOutputFailed);
  EXPECT_EQ(self.platform.stderrBytes(), "ans2irtl: cannot create d/a.irt: it is the ANSI file\n");
  EXPECT_EQ(*self.platform.file("d/a.irt"), "art");
  EXPECT_EQ(*self.platform.file("d/b.irt"), header("b.ans") + "b");

  // The directory is made, and those above it, as mkdir -p makes them; one that cannot be made
  // is one error, not one for each file.
  ConverterRun made;
  made.platform.addFile("a.ans", "a");
  made.platform.addFile("b.ans", "b");
  made.go({"-o", "new/sources", "a.ans", "b.ans"});
  EXPECT_EQ(made.code, kAnsiConverted);
  EXPECT_EQ(*made.platform.file("new/sources/a.irt"), header("a.ans") + "a");
  EXPECT_EQ(*made.platform.file("new/sources/b.irt"), header("b.ans") + "b");
  ConverterRun refused;
  refused.platform.addFile("a.ans", "a");
  refused.platform.addFile("b.ans", "b");
  refused.platform.failMakeDirectory("ro", EROFS);
  refused.go({"-o", "ro/sources", "a.ans", "b.ans"});
  EXPECT_EQ(refused.code, kAnsiOutputFailed);
  EXPECT_EQ(refused.platform.stderrBytes(),
            "ans2irtl: cannot create directory ro/sources: Read-only file system\n");
}

// A reader of the standard output that has had enough is no failure: the conversion (or the
// --info) ends quietly, its warnings left out. A named output whose reader goes stays one.
TEST(AnsiRun, TheStandardOutputsReaderHasGone) {
  const std::string art = std::string(100000, 'x') + "\x1B[5q";  // wraps, and a skipped escape
  for (const char* info : {"", "--info"}) {
    SCOPED_TRACE(info);
    ConverterRun run;
    run.platform.addFile("a.ans", art);
    run.platform.failWrite(MemoryPlatform::kStdoutName, 10, true, EPIPE);
    std::vector<std::string> args = {"a.ans"};
    if (*info != 0) args.push_back(info);
    run.go(args);
    EXPECT_EQ(run.code, kAnsiConverted);
    EXPECT_EQ(run.platform.stderrBytes(), "");
  }
  ConverterRun full;
  full.platform.addFile("a.ans", art);
  full.platform.failWrite(MemoryPlatform::kStdoutName, 10, false);
  full.go({"a.ans", "--info"});
  EXPECT_EQ(full.code, kAnsiWriteFailed);
  EXPECT_EQ(full.platform.stderrBytes(),
            "ans2irtl: write error on standard output: No space left on device\n");
  ConverterRun fifo;
  fifo.platform.addFile("a.ans", art);
  fifo.platform.failWrite("out.irt", 10, true, EPIPE);
  fifo.go({"a.ans", "out.irt"});
  EXPECT_EQ(fifo.code, kAnsiWriteFailed);
  EXPECT_EQ(fifo.platform.stderrBytes(), "ans2irtl: write error on out.irt: Broken pipe\n");
}

TEST(AnsiRun, InfoShowsEveryFieldOfTheSauceRecord) {
  Record full;
  full.title = "Dark Tower";
  full.author = "Ada";
  full.group = "Kite";
  full.fileSize = 4711;
  full.info[0] = 132;
  full.info[1] = 50;
  full.flags = 0x01 | 2 << 1 | 2 << 3;  // iCE colours, 9-pixel letters, square pixels
  full.font = "IBM VGA";
  full.comments = {"Drawn for the Kite board.", "Greetings to all"};
  ConverterRun run;
  // The comment block is no art: only "art" is drawn, on one row.
  run.platform.addFile("a.ans", "art\x1A" + sauceBlock(full));
  run.go({"--info", "a.ans"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stdoutBytes(),
            "Title: Dark Tower\nAuthor: Ada\nGroup: Kite\nDate: 2026-12-22\nFile size: 4711\n"
            "Data type: 1 (character)\nFile type: 1 (ANSI)\niCE colours: yes\n"
            "Letter spacing: 9 pixels\nAspect ratio: square pixels\nFont: IBM VGA\n"
            "Comments: 2\n  Drawn for the Kite board.\n  Greetings to all\n"
            "Width: 132\nHeight: 50\nRows: 1\n");

  // Another data type: its four numbers as they stand, no width from them; the other flag
  // values; comment lines counted whose block is missing; a date that is no date.
  Record other;
  other.date = "1999";
  other.dataType = 5;
  other.fileType = 40;
  other.info[2] = 7;
  other.flags = 1 << 1 | 1 << 3;
  other.commentLines = 3;
  ConverterRun binary;
  binary.platform.addFile("b.ans", "a\r\nb\x1A" + sauceBlock(other));
  binary.go({"--info", "b.ans"});
  EXPECT_EQ(binary.platform.stdoutBytes(),
            "Title: \nAuthor: \nGroup: \nDate: 1999\nFile size: 0\nData type: 5 (binary text)\n"
            "File type: 40\nType information: 0, 0, 7, 0\niCE colours: no\n"
            "Letter spacing: 8 pixels\nAspect ratio: stretched\nFont: \n"
            "Comments: 3 (no comment block before the record)\nWidth: 80\nRows: 2\n");

  ConverterRun plain;
  plain.platform.addFile("c.ans", "a\r\nb");
  plain.go({"c.ans", "--info"});
  EXPECT_EQ(plain.platform.stdoutBytes(), "no SAUCE record\nWidth: 80\nRows: 2\n");
}

// --info counts the rows wrapped, warned of or not, and says when the art looks wider.
TEST(AnsiRun, InfoCountsTheRowsWrapped) {
  ConverterRun plain;
  plain.platform.addFile("c.ans", std::string(90, 'x') + "\r\nb");
  plain.go({"--info", "c.ans"});
  EXPECT_EQ(plain.platform.stdoutBytes(), "no SAUCE record\nWidth: 80\nRows: 3\nWrapped rows: 1\n");
  EXPECT_EQ(plain.platform.stderrBytes(), "");

  const std::string wide = testkit::times(std::string(132, 'x') + "\r\n", 4);
  ConverterRun wider;
  wider.platform.addFile("w.ans", wide);
  wider.go({"--info", "w.ans"});
  EXPECT_EQ(wider.platform.stdoutBytes(),
            "no SAUCE record\nWidth: 80\nRows: 9\nWrapped rows: 4; the art looks 132 columns "
            "wide (most of its lines are)\n");

  ConverterRun given;
  given.platform.addFile("w.ans", wide);
  given.go({"--info", "--columns", "80", "w.ans"});
  EXPECT_EQ(given.platform.stdoutBytes(), "no SAUCE record\nWidth: 80\nRows: 9\nWrapped rows: 4\n");
}

TEST(AnsiRun, InfoShowsTheFieldsEscapedAndTheWidthDrawn) {
  // Fields that would act on the terminal (a window title, a clear) are shown escaped, as are
  // PC characters and the backslash; flag values without a meaning are named so; a width past
  // the most is drawn at the most.
  Record hostile;
  hostile.title = "\x1B]0;owned\x07\x1B[2J";
  hostile.author = "C:\\ART";
  hostile.group = "\xC9\xCD";
  hostile.info[0] = 2000;
  hostile.flags = 3 << 1 | 3 << 3;
  hostile.font = "\x1B[5m";
  hostile.comments = {
      "\x9B"
      "2J"};
  ConverterRun run;
  run.platform.addFile("c.ans", "x\x1A" + sauceBlock(hostile));
  run.go({"--info", "c.ans"});
  EXPECT_EQ(run.platform.stdoutBytes(),
            "Title: \\x1B]0;owned\\x07\\x1B[2J\nAuthor: C:\\x5CART\nGroup: \\xC9\\xCD\n"
            "Date: 2026-12-22\nFile size: 0\nData type: 1 (character)\nFile type: 1 (ANSI)\n"
            "iCE colours: no\nLetter spacing: 3 (not defined)\nAspect ratio: 3 (not defined)\n"
            "Font: \\x1B[5m\nComments: 1\n  \\x9B2J\n"
            "Width: 1024 (the SAUCE record gives 2000)\nHeight: 0\nRows: 1\n");
}

TEST(AnsiRun, IceColoursAreNamedInTheHeaderAndANote) {
  Record record;
  record.title = "Glow";
  record.flags = 0x01;
  ConverterRun run;
  run.platform.addFile("g.ans", "\x1B[5;31mA\x1A" + sauceBlock(record));
  run.go({"g.ans", "g.irt"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(*run.platform.file("g.irt"),
            "[comment\r\n\tg.ans: converted from ANSI art by ans2irtl.\r\n"
            "\tiCE colours: bit 7 of an attribute is a bright background, not blinking "
            "(irtlview --ice shows it so).\r\n][comment sauce title \"Glow\"\r\n]"
            "[comment sauce date \"20261222\"\r\n][comment sauce flags ice\r\n][red on darkgray]A");
  EXPECT_EQ(run.platform.stderrBytes(),
            "ans2irtl: note: the SAUCE record asks for iCE colours: bit 7 of an attribute is a "
            "bright background, not blinking; show the display file with irtlview --ice\n");
}

TEST(AnsiRun, SauceWidthDrawsTheArtAndTitleGoesInTheHeader) {
  ConverterRun run;
  // 100 columns: the 90 cells stay on row 1 and "b" starts row 2 only after the line end.
  std::string art = std::string(90, 'a') + "\r\nb";
  run.platform.addFile("w.ans", art + "\x1A" + sauceRecord("Wide", "Ada", "", 100));
  run.go({"w.ans", "out.irt"});
  EXPECT_EQ(*run.platform.file("out.irt"),
            "[comment\r\n\tw.ans: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce title \"Wide\"\r\n][comment sauce author \"Ada\"\r\n]"
            "[comment sauce date \"20261222\"\r\n]" +
                std::string(80, 'a') + "b");
}

TEST(AnsiRun, SauceWithoutEndOfArtIsNoArt) {
  ConverterRun run;
  run.platform.addFile("w.ans", "xy" + sauceRecord("T", "", "", 0));
  run.go({"w.ans", "-"});
  EXPECT_EQ(run.platform.stdoutBytes(),
            "[comment\r\n\tw.ans: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce title \"T\"\r\n][comment sauce date \"20261222\"\r\n]xy");
}

TEST(AnsiRun, PipeWithAWideRecordIsDrawn80Wide) {
  ConverterRun run;
  run.platform.setStdin("ab\x1A" + sauceRecord("T", "", "", 132));
  run.go({"-"});
  EXPECT_EQ(run.code, kAnsiConverted);
  EXPECT_EQ(run.platform.stdoutBytes(),
            "[comment\r\n\tstandard input: converted from ANSI art by ans2irtl.\r\n]"
            "[comment sauce title \"T\"\r\n][comment sauce date \"20261222\"\r\n]ab");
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
  if (art.size() >= screen::sauce_layout::kRecordSize) {
    ansi::readSauce(reinterpret_cast<const uint8_t*>(art.data()) + art.size(), art.size(), sauce);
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
