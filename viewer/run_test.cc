// Whole runs of irtlview over the in-memory platform: the command line, the inputs and outputs,
// and every exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_exhaustion_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"

namespace irtl {
namespace {

using testkit::Arguments;
using testkit::compileIrtl;

int run(MemoryPlatform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  return testkit::runWith(platform, runViewer, args);
}

const std::string kTryHelp = "Try 'irtlview --help' for more information.\n";

TEST(ViewerRun, HelpAndVersion) {
  MemoryPlatform help;
  EXPECT_EQ(run(help, {"x.bin", "--help"}), kViewed);
  EXPECT_TRUE(help.stdoutBytes().starts_with("Usage: irtlview [OPTION]... DISPLAY-FILE\n"));
  EXPECT_NE(help.stdoutBytes().find("--set FIELD=TEXT"), std::string::npos);
  EXPECT_EQ(help.stderrBytes(), "");

  MemoryPlatform version;
  EXPECT_EQ(run(version, {"--version"}), kViewed);
  EXPECT_TRUE(version.stdoutBytes().starts_with("irtlview (IRTL tools) "));

  MemoryPlatform broken;
  broken.failWrite(MemoryPlatform::kStdoutName, 0, true);
  EXPECT_EQ(run(broken, {"--help"}), kViewerOutputFailed);
}

TEST(ViewerRun, WrongCommandLinesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "no display file named"},
      {{"--text"}, "no display file named"},
      {{"a.bin", "b.bin"}, "more than one file named: b.bin"},
      {{"a.bin", "--source", "b.irt"}, "more than one file named: b.irt"},
      {{"--display", "a.bin", "--ansi-in", "b.ans"}, "more than one file named: b.ans"},
      {{"--display", "a.bin", "b.bin"}, "more than one file named: b.bin"},
      {{"--display="}, "empty file name after --display"},
      {{"--frob", "a.bin"}, "unknown option --frob"},
      {{"--text=yes", "a.bin"}, "unknown option --text=yes"},
      {{"a.bin", "--rows"}, "a value is missing after --rows"},
      {{"a.bin", "--rows", "0"}, "--rows wants a number of 1 to 65536, not 0"},
      {{"a.bin", "--rows=65537"}, "--rows wants a number of 1 to 65536, not 65537"},
      {{"a.bin", "--rows", "2x"}, "--rows wants a number of 1 to 65536, not 2x"},
      {{"a.bin", "--set", "nobody=1"},
       "--set wants FIELD=VALUE with a field keyword, not nobody=1"},
      {{"a.bin", "--set", "red=1"}, "--set wants FIELD=VALUE with a field keyword, not red=1"},
      {{"a.bin", "--set", "user"}, "--set wants FIELD=VALUE with a field keyword, not user"},
      {{"a.bin", "--text", "--html", "x.html"}, "--text and --html exclude each other"},
      {{"a.bin", "--html="}, "empty file name after --html"},
      {{""}, "empty file name"},
      // An option that takes one value takes it once.
      {{"--html", "a.html", "a.bin", "--html", "b.html"}, "given twice: --html"},
      {{"--html=-", "--html=-", "a.bin"}, "given twice: --html"},
      {{"a.bin", "--rows", "3", "--rows=3"}, "given twice: --rows"},
      {{"--set", "user=Ada", "a.bin", "--set", "USER=Bo"}, "a field given twice: USER=Bo"},
      {{"a.bin", "--columns", "132"}, "--columns goes with --ansi-in"},
      {{"--ansi-in", "a.ans", "--columns", "0"}, "--columns wants a number of 1 to 1024, not 0"},
      {{"--ansi-in", "a.ans", "--left=1025"}, "--left wants a column of 1 to 1024, not 1025"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("a.bin", "A");
    EXPECT_EQ(run(platform, c.args), kViewerUsage) << c.message;
    EXPECT_EQ(platform.stderrBytes(), "irtlview: " + c.message + "\n" + kTryHelp);
    EXPECT_EQ(platform.stdoutBytes(), "");
  }
}

TEST(ViewerRun, OptionsBeforeOrAfterTheNameAndTheStandardStreams) {
  const std::string display = compileIrtl("[user] [red]x");
  const std::vector<std::vector<std::string>> orders = {
      {"--text", "--set", "user=Ada Caller", "in.bin"},
      {"in.bin", "--set=USER=Ada Caller", "--text"},
      {"--text", "--set", "user=Ada Caller", "--", "in.bin"},
  };
  for (const auto& args : orders) {
    MemoryPlatform platform;
    platform.addFile("in.bin", display);
    EXPECT_EQ(run(platform, args), kViewed);
    EXPECT_EQ(platform.stdoutBytes(), "Ada Caller x\n");
    EXPECT_EQ(platform.stderrBytes(), "");
  }
  MemoryPlatform piped;
  piped.setStdin(display);
  EXPECT_EQ(run(piped, {"-", "--text"}), kViewed);
  EXPECT_EQ(piped.stdoutBytes(), "\xC2\xABuser\xC2\xBB x\n");

  MemoryPlatform dashed;
  dashed.addFile("-x", "hi");
  EXPECT_EQ(run(dashed, {"--text", "--", "-x"}), kViewed);
  EXPECT_EQ(dashed.stdoutBytes(), "hi\n");
}

TEST(ViewerRun, InputsThatCannotBeHad) {
  MemoryPlatform missing;
  EXPECT_EQ(run(missing, {"nothing.bin"}), kViewerInputFailed);
  EXPECT_EQ(missing.stderrBytes(),
            "irtlview: cannot open nothing.bin: No such file or directory\n");

  // A read that fails is never taken for the end: nothing is shown.
  MemoryPlatform failing;
  failing.addFile("in.bin", std::string(100, 'a'));
  failing.failRead("in.bin", 10);
  EXPECT_EQ(run(failing, {"in.bin", "--html", "out.html"}), kViewerInputFailed);
  EXPECT_EQ(failing.stderrBytes(), "irtlview: read error on in.bin: Input/output error\n");
  EXPECT_FALSE(failing.hasFile("out.html"));

  MemoryPlatform stdinFails;
  stdinFails.setStdin("abc");
  stdinFails.failRead(MemoryPlatform::kStdinName, 1, EISDIR);
  EXPECT_EQ(run(stdinFails, {"-"}), kViewerInputFailed);
  EXPECT_EQ(stdinFails.stderrBytes(), "irtlview: read error on standard input: Is a directory\n");
  EXPECT_EQ(stdinFails.stdoutBytes(), "");
}

TEST(ViewerRun, OutputsThatCannotBeWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    void (*fault)(MemoryPlatform&);
    std::string message;
  };
  const Case cases[] = {
      {"cannot create",
       {"in.bin", "--html", "out.html"},
       [](MemoryPlatform& p) { p.failOpen("out.html", kAccessDenied); },
       "irtlview: cannot create out.html: Permission denied\n"},
      {"write fails",
       {"in.bin", "--html", "out.html"},
       [](MemoryPlatform& p) { p.failWrite("out.html", 100, true); },
       "irtlview: write error on out.html: Input/output error\n"},
      {"disk full",
       {"in.bin", "--html", "out.html"},
       [](MemoryPlatform& p) { p.failWrite("out.html", 100, false); },
       "irtlview: write error on out.html: No space left on device\n"},
      {"a named pipe whose reader has gone",
       {"in.bin", "--html", "out.html"},
       [](MemoryPlatform& p) { p.failWrite("out.html", 100, true, EPIPE); },
       "irtlview: write error on out.html: Broken pipe\n"},
      {"the page cannot take its name's place",
       {"in.bin", "--html", "out.html"},
       [](MemoryPlatform& p) { p.failCommit("out.html", EXDEV); },
       "irtlview: write error on out.html: Invalid cross-device link\n"},
      {"standard output",
       {"in.bin"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 0, true); },
       "irtlview: write error on standard output: Input/output error\n"},
      {"the page would replace the display file",
       {"in.bin", "--html", "in.bin"},
       [](MemoryPlatform&) {},
       "irtlview: cannot create in.bin: it is the display file\n"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", "hello");
    platform.addFile("out.html", "the old page");
    c.fault(platform);
    EXPECT_EQ(run(platform, c.args), kViewerOutputFailed) << c.name;
    EXPECT_EQ(platform.stderrBytes(), c.message) << c.name;
    EXPECT_EQ(*platform.file("out.html"), "the old page") << c.name;
  }
  MemoryPlatform source;
  source.addFile("in.irt", "hello");
  EXPECT_EQ(run(source, {"--source", "in.irt", "--html", "in.irt"}), kViewerOutputFailed);
  EXPECT_EQ(source.stderrBytes(), "irtlview: cannot create in.irt: it is the source file\n");
  EXPECT_EQ(*source.file("in.irt"), "hello");
}

// A reader of the standard output that has had enough (irtlview --text x | head -1) is no
// failure: the view ends at once, quietly, with every kind of output.
TEST(ViewerRun, TheStandardOutputsReaderHasGone) {
  const std::vector<std::vector<std::string>> runs = {
      {"--text", "in.bin"},
      {"in.bin"},
      {"--html", "-", "in.bin"},
      {"--ans", "-", "--page", "2", "in.bin"},
      {"--text", "--source", "in.irt"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(testing::PrintToString(args));
    MemoryPlatform platform;
    platform.addFile("in.irt", "one[pause]two[pause]" + std::string(100000, 'x'));
    platform.addFile("in.bin", compileIrtl("one[pause]two[pause]" + std::string(100000, 'x')));
    platform.failWrite(MemoryPlatform::kStdoutName, 10, true, EPIPE);
    EXPECT_EQ(run(platform, args), kViewed);
    EXPECT_EQ(platform.stderrBytes(), "");
  }
}

// -o DIR makes the directory, and those above it, as mkdir -p does; one that cannot be made
// is one error, not one for each file.
TEST(ViewerRun, TheOutputDirectoryIsMade) {
  MemoryPlatform platform;
  platform.addFile("a.bin", "A");
  platform.addFile("b.bin", "B");
  EXPECT_EQ(run(platform, {"-o", "out/text", "--format", "text", "a.bin", "b.bin"}), kViewed);
  EXPECT_EQ(*platform.file("out/text/a.txt"), "A\n");
  EXPECT_EQ(*platform.file("out/text/b.txt"), "B\n");

  MemoryPlatform blocked;
  blocked.addFile("a.bin", "A");
  blocked.addFile("b.bin", "B");
  blocked.addFile("out", "a file");
  EXPECT_EQ(run(blocked, {"-o", "out/text", "--format", "text", "a.bin", "b.bin"}),
            kViewerOutputFailed);
  EXPECT_EQ(blocked.stderrBytes(), "irtlview: cannot create directory out/text: Not a directory\n");
  EXPECT_EQ(*blocked.file("out"), "a file");

  // Nor may the page replace a file the source includes or copies, under any of its names.
  for (const char* page : {"part.irt", "raw.txt", "again.irt"}) {
    for (bool console : {false, true}) {
      SCOPED_TRACE(std::string(page) + (console ? ", source on the console" : ""));
      MemoryPlatform parts;
      const std::string main = "a[include part.irt]b[copy raw.txt]";
      parts.addFile("main.irt", main);
      parts.setStdin(main);
      parts.addFile("part.irt", "[red]x");
      parts.addFile("raw.txt", "raw");
      parts.addLink("again.irt", "part.irt");
      EXPECT_EQ(run(parts, {"--source", console ? "-" : "main.irt", "--html", page}),
                kViewerOutputFailed);
      EXPECT_EQ(parts.stderrBytes(), "irtlview: cannot create " + std::string(page) +
                                         ": the source includes or copies it\n");
      EXPECT_EQ(*parts.file("part.irt"), "[red]x");
      EXPECT_EQ(*parts.file("raw.txt"), "raw");
    }
  }

  MemoryPlatform kept;
  kept.addFile("in.bin", "hello");
  run(kept, {"in.bin", "--html", "in.bin"});
  EXPECT_EQ(*kept.file("in.bin"), "hello");
}

TEST(ViewerRun, HtmlToAFileOrTheStandardOutput) {
  MemoryPlatform platform;
  platform.addFile("in.bin", "hi");
  EXPECT_EQ(run(platform, {"--html", "page.html", "in.bin"}), kViewed);
  ASSERT_TRUE(platform.hasFile("page.html"));
  EXPECT_TRUE(platform.file("page.html")->starts_with("<!DOCTYPE html>"));
  EXPECT_NE(platform.file("page.html")->find("<title>irtlview: in.bin</title>"), std::string::npos);
  EXPECT_EQ(platform.stdoutBytes(), "");

  // The title shows the file name with the HTML characters escaped, its UTF-8 as it is, and its
  // other bytes as \xHH.
  MemoryPlatform named;
  named.addFile("a<b>&\xFF\x1B\xC3\xA9.bin", "hi");
  EXPECT_EQ(run(named, {"--html", "-", "a<b>&\xFF\x1B\xC3\xA9.bin"}), kViewed);
  EXPECT_NE(
      named.stdoutBytes().find("<title>irtlview: a&lt;b&gt;&amp;\\xFF\\x1B\xC3\xA9.bin</title>"),
      std::string::npos);

  MemoryPlatform toStdout;
  toStdout.addFile("in.bin", "hi");
  EXPECT_EQ(run(toStdout, {"--html", "-", "in.bin"}), kViewed);
  EXPECT_TRUE(toStdout.stdoutBytes().starts_with("<!DOCTYPE html>"));
}

TEST(ViewerRun, SourcesCompileInMemoryWithTheirIncludesAndCopies) {
  MemoryPlatform platform;
  platform.addFile("main.irt", "[include items.irt]x[copy raw.txt][/end]");
  platform.addFile("items.irt", "[red]A");
  platform.addFile("raw.txt", "[yellow]");  // copied as it stands, not compiled
  EXPECT_EQ(run(platform, {"--text", "--source", "main.irt"}), kViewed);
  EXPECT_EQ(platform.stdoutBytes(), "Ax[yellow]\n");
  EXPECT_EQ(platform.stderrBytes(), "");
  EXPECT_FALSE(platform.hasFile("main.bin")) << "nothing is written";

  // The compiler's warnings are passed on, one per pass; the run goes on.
  MemoryPlatform warned;
  warned.addFile("main.irt", "a[include gone.irt]b");
  EXPECT_EQ(run(warned, {"--text", "--source=main.irt"}), kViewed);
  EXPECT_EQ(warned.stdoutBytes(), "ab\n");
  EXPECT_EQ(warned.stderrBytes(),
            "gone.irt: Cannot open INCLUDE file.\ngone.irt: Cannot open INCLUDE file.\n");

  MemoryPlatform console;
  console.setStdin("[cls]hi [city]");
  EXPECT_EQ(run(console, {"--source", "-", "--text", "--set", "city=Leeds"}), kViewed);
  EXPECT_EQ(console.stdoutBytes(), "hi Leeds\n");
}

// The compiled display file reaches the screen as irtc writes it, in blocks of 1024 bytes: a form
// that the end of a block cuts is taken whole.
TEST(ViewerRun, ACompiledFormAcrossTheCompilersBlocks) {
  MemoryPlatform platform;
  // 1022 bytes of text, then locate (0x16 0x08 1 1) at bytes 1022 to 1025, then Z.
  std::string text = testkit::pattern(1022);
  platform.addFile("in.irt", text + "[locate][1][1]Z");
  EXPECT_EQ(run(platform, {"--text", "--source", "in.irt"}), kViewed);
  text[0] = 'Z';
  std::string expected;
  for (size_t at = 0; at < text.size(); at += 80) expected += text.substr(at, 80) + "\n";
  EXPECT_EQ(platform.stdoutBytes(), expected);
  EXPECT_EQ(platform.stderrBytes(), "");
}

// Warnings carry bytes of the source: they are shown escaped. Label memory that runs out is
// reported once, however many labels it concerns.
TEST(ViewerRun, WarningsShownEscapedAndLabelMemoryOnce) {
  MemoryPlatform escaped;
  escaped.addFile("in.irt", "[7 cls \x1B[2J]");
  EXPECT_EQ(run(escaped, {"--text", "--source", "in.irt"}), kViewed);
  const std::string warning = "Warning: Unrecognized token: `[7 cls \\x1B[2J]'\n";
  EXPECT_EQ(escaped.stderrBytes(), warning + warning);

  MemoryPlatform noMemory;
  noMemory.failAllocationsAfter(0);
  noMemory.addFile("in.irt", "[a][b][/c]");
  EXPECT_EQ(run(noMemory, {"--text", "--source", "in.irt"}), kViewed);
  EXPECT_EQ(noMemory.stdoutBytes(), "??????????\n");
  EXPECT_EQ(noMemory.stderrBytes(), "Not enough memory to process all labels.\n");

  // The warnings as the compiler tells them, whatever bytes they hold: a token that holds
  // "Aborting.", a file name that starts with a bell, a label past the last writable position
  // (warned in the sizing pass only).
  MemoryPlatform odd;
  odd.addFile("in.irt", "[7 cls Aborting.][include \aname]" + testkit::pattern(100000) + "[/x]");
  EXPECT_EQ(run(odd, {"--text", "--rows", "1", "--source", "in.irt"}), kViewed);
  const std::string token = "Warning: Unrecognized token: `[7 cls Aborting.]'\n";
  const std::string include = "\\x07name: Cannot open INCLUDE file.\n";
  EXPECT_EQ(odd.stderrBytes(),
            token + include + "x: Label position beyond 99999.\n" + token + include);
}

// Memory that runs out in the middle of a run (the standard library throws) ends it with a
// message and the input's exit code, the files closed.
TEST(ViewerRun, MemoryRunningOutEndsTheRun) {
  for (bool compile : {false, true}) {
    SCOPED_TRACE(compile);
    MemoryPlatform platform;
    platform.addFile("in.irt", "[include part.irt]");
    platform.addFile("part.irt", "text");
    ExhaustingPlatform exhausting(platform, 1);
    Arguments arguments("irtlview", compile ? std::vector<std::string>{"--source", "in.irt"}
                                            : std::vector<std::string>{"in.irt"});
    EXPECT_EQ(runViewer(exhausting, arguments.argc(), arguments.argv()), kViewerInputFailed);
    EXPECT_EQ(platform.stderrBytes(), "irtlview: not enough memory\n");
    EXPECT_EQ(platform.stdoutBytes(), "");
    EXPECT_EQ(platform.openHandleCount(), 0u);
  }
}

TEST(ViewerRun, SourcesThatCannotBeCompiled) {
  MemoryPlatform missing;
  EXPECT_EQ(run(missing, {"--source", "gone.irt"}), kViewerInputFailed);
  EXPECT_EQ(missing.stderrBytes(),
            "irtlview: cannot compile gone.irt: No such file or directory\n");
  EXPECT_EQ(missing.stdoutBytes(), "");

  MemoryPlatform failing;
  failing.addFile("in.irt", std::string(1000, 'a') + "b");
  failing.failRead("in.irt", 100);
  EXPECT_EQ(run(failing, {"--source", "in.irt"}), kViewerInputFailed);
  EXPECT_EQ(failing.stderrBytes(), "irtlview: cannot compile in.irt: Input/output error\n");

  // A file included that cannot be opened only warns; the read error that ends the compile
  // gives the reason.
  MemoryPlatform included;
  included.addFile("in.irt", "[include gone.irt]" + std::string(1000, 'a'));
  included.failRead("in.irt", 100, EISDIR);
  EXPECT_EQ(run(included, {"--source", "in.irt"}), kViewerInputFailed);
  EXPECT_TRUE(included.stderrBytes().ends_with("irtlview: cannot compile in.irt: Is a directory\n"))
      << included.stderrBytes();

  MemoryPlatform blank;
  EXPECT_EQ(run(blank, {"--source", "my file.irt"}), kViewerInputFailed);
  EXPECT_EQ(blank.stderrBytes(),
            "irtlview: cannot compile my file.irt: the name holds a blank or a control byte\n");
}

}  // namespace
}  // namespace irtl
