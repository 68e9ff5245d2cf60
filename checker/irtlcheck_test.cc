// irtlcheck over in-memory files: each finding with its place, across included files and line
// ends, the summary and the exit status.
#include "checker/irtlcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/memory_exhaustion_for_test.h"
#include "platform/memory_platform.h"

namespace irtl {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct Checked {
  int exitCode;
  std::string out;
  std::string err;
};

Checked check(MemoryPlatform& platform, const Files& files, std::vector<const char*> arguments,
              Platform* through = nullptr) {
  for (const auto& [name, bytes] : files) platform.addFile(name, bytes);
  arguments.insert(arguments.begin(), "irtlcheck");
  int code = runChecker(through != nullptr ? *through : platform,
                        static_cast<int>(arguments.size()), arguments.data());
  return {code, platform.stdoutBytes(), platform.stderrBytes()};
}

Checked check(const Files& files, std::vector<const char*> arguments) {
  MemoryPlatform platform;
  return check(platform, files, std::move(arguments));
}

struct Case {
  const char* name;
  Files files;  // the first is the source checked
  std::string report;
  int exitCode;
};

// Checks the first file of each case, with the others beside it.
template <size_t N>
void expectReports(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Checked checked = check(c.files, {c.files[0].first.c_str()});
    EXPECT_EQ(checked.out, c.report);
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.exitCode, c.exitCode);
  }
}

const std::string kClean = "0 errors, 0 warnings, 0 notes; the display file would be ";

TEST(IrtlcheckTest, FindingsWithTheirPlaces) {
  const Case cases[] = {
      {"a keyword after the first word, LF line ends",
       {{"in.irt", "a\n[7 cls]\n"}},
       "in.irt:2:1: warning: unrecognised token [7 cls] (only the first word of a token may be a "
       "keyword)\n"
       "0 errors, 1 warning, 0 notes; the display file would be 10 bytes\n",
       1},
      {"CR LF line ends count the CR on its line",
       {{"in.irt", "a\r\nbc [red on]"}},
       "in.irt:2:4: warning: unrecognised token [red on] (\"on\" without a background colour "
       "after it)\n"
       "0 errors, 1 warning, 0 notes; the display file would be 14 bytes\n",
       1},
      {"a finding in an included file is placed in that file",
       {{"in.irt", "x\r\n[include Sub]"}, {"sub", "\n\nzz[cls 7 red]"}},
       "sub:3:3: warning: unrecognised token [cls 7 red] (a colour stands first, or third after "
       "a first colour)\n"
       "0 errors, 1 warning, 0 notes; the display file would be 18 bytes\n",
       1},
      {"\"on\" out of place, and a token cut short",
       {{"in.irt", "[on red] [blue"}},
       "in.irt:1:1: warning: unrecognised token [on red] (\"on\" stands only second, after a "
       "colour)\n"
       "in.irt:1:10: warning: unrecognised token [blue (the file ends inside the token)\n"
       "0 errors, 2 warnings, 0 notes; the display file would be 14 bytes\n",
       1},
      {"labels: a second definition and a reference never defined",
       {{"in.irt", "[/a][a][a][b][/a]"}},
       "in.irt:1:11: warning: reference to label 'b', which is never defined: it writes ?????\n"
       "in.irt:1:14: warning: label 'a' is defined again; the first definition at line 1 of "
       "in.irt wins\n"
       "0 errors, 2 warnings, 0 notes; the display file would be 15 bytes\n",
       1},
      {"a label defined in an included file and referenced before",
       {{"in.irt", "[x][include sub]"}, {"sub", "[/x]"}},
       kClean + "5 bytes\n",
       0},
      {"files that cannot be opened",
       {{"in.irt", "ab\n  [include nofile][copy none]"}},
       "in.irt:2:3: warning: cannot open include or copy file 'nofile'\n"
       "in.irt:2:19: warning: cannot open include or copy file 'none'\n"
       "0 errors, 2 warnings, 0 notes; the display file would be 5 bytes\n",
       1},
      // A copy of it is no finding: it copies the file's 25 bytes.
      {"a file including and copying itself",
       {{"in.irt", "[include self]"}, {"self", "[include self][copy self]"}},
       "self:1:1: warning: cannot open 'self': it is already open, in the chain of includes "
       "that leads here\n"
       "0 errors, 1 warning, 0 notes; the display file would be 25 bytes\n",
       1},
      {"a word one edit away from a keyword",
       {{"in.irt", "[yelow][/yelow] [cls/]"}},
       "in.irt:1:1: note: 'yelow' is no keyword and becomes a label; did you mean 'yellow'?\n"
       "in.irt:1:8: note: 'yelow' is no keyword and becomes a label; did you mean 'yellow'?\n"
       "in.irt:1:17: note: 'cls/' is no keyword and becomes a label; did you mean 'cls'?\n"
       "0 errors, 0 warnings, 3 notes; the display file would be 6 bytes\n",
       0},
      {"a clean source", {{"in.irt", "[cls]Hi"}}, kClean + "3 bytes\n", 0},
  };
  expectReports(cases);
}

// A place compiled more than once (its file included again) gives each finding once, with the
// number of times; file names are shown with their control bytes escaped.
TEST(IrtlcheckTest, EachFindingOncePerPlace) {
  const Case cases[] = {
      {"a file included three times",
       {{"main.irt", "[include p][include p][include p]"}, {"p", "[7 cls][u][/d]"}},
       "p:1:1: warning: unrecognised token [7 cls] (only the first word of a token may be a "
       "keyword) (compiled 3 times)\n"
       "p:1:8: warning: reference to label 'u', which is never defined: it writes ????? "
       "(compiled 3 times)\n"
       "p:1:11: warning: label 'd' is defined again; the first definition at line 1 of p wins "
       "(compiled 3 times)\n"
       "0 errors, 3 warnings, 0 notes; the display file would be 36 bytes\n",
       1},
      {"a tree: c is compiled four times",
       {{"a.irt", "[include b][include b]"}, {"b", "[include c][include c]"}, {"c", "[q]"}},
       "c:1:1: warning: reference to label 'q', which is never defined: it writes ????? "
       "(compiled 4 times)\n"
       "0 errors, 1 warning, 0 notes; the display file would be 20 bytes\n",
       1},
      {"names with a control byte and with UTF-8",
       {{"m\xC3\xA9.irt", "[include e\x1B]\n[/l][/l]"}, {"e\x1B", "[7 cls]"}},
       "e\\x1B:1:1: warning: unrecognised token [7 cls] (only the first word of a token may be a "
       "keyword)\n"
       "m\xC3\xA9.irt:2:5: warning: label 'l' is defined again; the first definition at line 2 of "
       "m\xC3\xA9.irt wins\n"
       "0 errors, 2 warnings, 0 notes; the display file would be 8 bytes\n",
       1},
  };
  expectReports(cases);
}

TEST(IrtlcheckTest, LabelMemoryRunningOutIsReportedOnce) {
  MemoryPlatform platform;
  platform.failAllocationsAfter(1);  // the report's block; the compiler gets no label block
  Checked checked = check(platform, {{"in.irt", "[/a][a][/b]"}}, {"in.irt"});
  EXPECT_EQ(checked.out,
            "in.irt:1:1: error: not enough memory to process all labels\n"
            "1 error, 0 warnings, 0 notes; the display file would be 5 bytes\n");
  EXPECT_EQ(checked.err, "");
  EXPECT_EQ(checked.exitCode, 1);
}

// From the place where label memory runs out, labels are no longer followed: what was found
// before stays, the findings that need every label (never defined, never referenced) are left
// out, and findings of other kinds go on. The same from the standard input, read in one pass.
TEST(IrtlcheckTest, LabelsAreNoLongerFollowedOnceMemoryRunsOut) {
  // The report's block and the label table's: the long name finds no block for its bytes.
  const std::string source = "[/a][/a][b][labelwithalongname][/c][d][7 cls]";
  const std::string report =
      "in.irt:1:5: warning: label 'a' is defined again; the first definition at line 1 of in.irt "
      "wins\n"
      "in.irt:1:12: error: not enough memory to process all labels\n"
      "in.irt:1:39: warning: unrecognised token [7 cls] (only the first word of a token may be a "
      "keyword)\n"
      "1 error, 2 warnings, 0 notes; the display file would be 22 bytes\n";
  for (bool fromStdin : {false, true}) {
    SCOPED_TRACE(fromStdin ? "standard input" : "file");
    MemoryPlatform platform;
    platform.failAllocationsAfter(2);
    if (fromStdin) platform.setStdin(source);
    Checked checked = check(platform, {{"in.irt", source}}, {"--all", fromStdin ? "-" : "in.irt"});
    std::string expected = report;
    if (fromStdin) {  // the compiler's name of the console
      for (size_t at; (at = expected.find("in.irt")) != std::string::npos;) {
        expected.replace(at, 6, "con");
      }
    }
    EXPECT_EQ(checked.out, expected);
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.exitCode, 1);
  }
}

TEST(IrtlcheckTest, AReportThatCannotBeWrittenOrMemoryThatRunsOut) {
  struct Fault {
    const char* name;
    std::vector<const char*> arguments;
    void (*inject)(MemoryPlatform&);
    int exitCode;
    std::string err;
  };
  const std::string kWriteError = "irtlcheck: write error on standard output: ";
  const std::string kNoMemory = "irtlcheck: not enough memory to check in.irt\n";
  const Fault faults[] = {
      {"a write error",
       {"in.irt"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 0, true); },
       3,
       kWriteError + "Input/output error\n"},
      {"a full disk",
       {"in.irt"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 10, false); },
       3,
       kWriteError + "No space left on device\n"},
      {"help to a full disk",
       {"--help"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 0, false); },
       3,
       kWriteError + "No space left on device\n"},
      // A reader that has had enough (irtlcheck in.irt | head -1) is no failure: the findings
      // decide, a warning here.
      {"the reader has gone",
       {"in.irt"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 10, true, EPIPE); },
       1,
       ""},
      {"the reader of the help has gone",
       {"-h"},
       [](MemoryPlatform& p) { p.failWrite(MemoryPlatform::kStdoutName, 10, true, EPIPE); },
       0,
       ""},
      {"no block for the report",
       {"in.irt"},
       [](MemoryPlatform& p) { p.failAllocationsAfter(0); },
       2,
       kNoMemory},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    MemoryPlatform platform;
    fault.inject(platform);
    Checked checked = check(platform, {{"in.irt", "[7 cls] and more text"}}, fault.arguments);
    EXPECT_EQ(checked.exitCode, fault.exitCode);
    EXPECT_EQ(checked.err, fault.err);
  }

  // The standard library's allocations failing in the middle of the compilation.
  MemoryPlatform platform;
  ExhaustingPlatform exhausting(platform, 0);
  Checked checked = check(platform, {{"in.irt", "[a]"}}, {"in.irt"}, &exhausting);
  EXPECT_EQ(checked.exitCode, 2);
  EXPECT_EQ(checked.out, "");
  EXPECT_EQ(checked.err, kNoMemory);
  EXPECT_EQ(platform.liveBlockCount(), 0u);
}

TEST(IrtlcheckTest, OverLongTokensAndFarLabels) {
  std::string overLong = "[" + std::string(256, 'a') + "]";
  Checked checked = check({{"in.irt", overLong}}, {"in.irt"});
  EXPECT_EQ(checked.out.substr(0, checked.out.find('\n')),
            "in.irt:1:1: warning: unrecognised token [" + std::string(60, 'a') +
                "... (the token is longer than 255 bytes)");

  std::string text;
  for (int i = 0; i < 50000; ++i) text += "ab";
  checked = check({{"in.irt", text + "[/far][far]"}}, {"in.irt"});
  EXPECT_EQ(checked.out,
            "in.irt:1:100001: warning: label 'far' is defined at position 100000, which five "
            "digits cannot hold: its references write ?????\n"
            "0 errors, 1 warning, 0 notes; the display file would be 100005 bytes\n");
  EXPECT_EQ(checked.exitCode, 1);
}

TEST(IrtlcheckTest, AllAddsLabelsNeverReferenced) {
  Checked checked = check({{"in.irt", "[/alpha][/omega][alpha]"}}, {"--all", "in.irt"});
  EXPECT_EQ(checked.out,
            "in.irt:1:9: note: label 'omega' is defined but never referenced\n"
            "0 errors, 0 warnings, 1 note; the display file would be 5 bytes\n");
  EXPECT_EQ(checked.exitCode, 0);
}

TEST(IrtlcheckTest, CommandLine) {
  Checked missing = check({}, {"nothere.irt"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "irtlcheck: cannot read nothere.irt: No such file or directory\n");
  EXPECT_EQ(missing.out, "");
  MemoryPlatform unreadable;
  unreadable.failRead("in.irt", 5, EIO);
  Checked failing = check(unreadable, {{"in.irt", "[cls] and more [bogus"}}, {"in.irt"});
  EXPECT_EQ(failing.exitCode, 2);
  EXPECT_EQ(failing.err, "irtlcheck: cannot read in.irt: Input/output error\n");
  // A file included that cannot be opened is a finding; its reason is not the source's.
  MemoryPlatform piped;
  piped.setStdin("[include gone.irt]" + std::string(100, 'x'));
  piped.failRead(MemoryPlatform::kStdinName, 50, EISDIR);
  EXPECT_EQ(check(piped, {}, {"-"}).err, "irtlcheck: cannot read -: Is a directory\n");

  EXPECT_EQ(check({}, {}).exitCode, 2);
  EXPECT_EQ(check({}, {"--bogus", "in.irt"}).exitCode, 2);
  EXPECT_EQ(check({{"a", ""}, {"b", ""}}, {"a", "b"}).exitCode, 2);
  Checked help = check({}, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: irtlcheck", 0), 0u);
  EXPECT_EQ(check({}, {"-h"}).out, help.out);
  Checked colour = check({}, {"--color", "sometimes", "in.irt"});
  EXPECT_EQ(colour.exitCode, 2);
  EXPECT_EQ(colour.err, "irtlcheck: --color wants auto, always or never, not sometimes\n");
  EXPECT_EQ(check({}, {"--version"}).out, "irtlcheck (IRTL tools) 1.0.0\n");
  // As for every program of the tool set: options after the name, and "--" before a name that
  // starts with "-".
  Checked after = check({{"in.irt", "[/x]"}}, {"in.irt", "--all"});
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.out.rfind("in.irt:1:1: note: label 'x'", 0), 0u) << after.out;
  Checked dashed = check({{"-in.irt", "[/x]"}}, {"--all", "--", "-in.irt"});
  EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
  EXPECT_EQ(dashed.out.rfind("-in.irt:1:1: note: label 'x'", 0), 0u) << dashed.out;
  EXPECT_EQ(check({}, {"-in.irt"}).err.rfind("irtlcheck: unknown option -in.irt\n", 0), 0u);
}

// On a terminal the findings are coloured as compilers colour theirs: the place bold, the
// severity word in its colour (error red, warning magenta, note cyan, all bold); the summary
// stays plain. --color and NO_COLOR decide as they do for irtlview.
TEST(IrtlcheckTest, FindingsAreColouredOnATerminal) {
  const Files files = {{"in.irt", "[/a][/a][7 cls][/b]"}};
  const std::string plain =
      "in.irt:1:1: note: label 'a' is defined but never referenced\n"
      "in.irt:1:5: warning: label 'a' is defined again; the first definition at line 1 of "
      "in.irt wins\n"
      "in.irt:1:9: warning: unrecognised token [7 cls] (only the first word of a token may be a "
      "keyword)\n"
      "in.irt:1:16: note: label 'b' is defined but never referenced\n"
      "0 errors, 2 warnings, 2 notes; the display file would be 7 bytes\n";
  const std::string coloured =
      "\x1b[1min.irt:1:1:\x1b[m \x1b[1;36mnote:\x1b[m label 'a' is defined but never "
      "referenced\n"
      "\x1b[1min.irt:1:5:\x1b[m \x1b[1;35mwarning:\x1b[m label 'a' is defined again; the first "
      "definition at line 1 of in.irt wins\n"
      "\x1b[1min.irt:1:9:\x1b[m \x1b[1;35mwarning:\x1b[m unrecognised token [7 cls] (only the "
      "first word of a token may be a keyword)\n"
      "\x1b[1min.irt:1:16:\x1b[m \x1b[1;36mnote:\x1b[m label 'b' is defined but never "
      "referenced\n"
      "0 errors, 2 warnings, 2 notes; the display file would be 7 bytes\n";
  struct Run {
    std::vector<const char*> options;
    bool terminal;
    const char* noColour;
    const std::string& report;
  };
  const Run runs[] = {
      {{}, true, nullptr, coloured},
      {{}, false, nullptr, plain},
      {{}, true, "1", plain},
      {{"--color", "always"}, false, "1", coloured},
      {{"--color=never"}, true, nullptr, plain},
      {{"--color", "auto"}, true, nullptr, coloured},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(testing::Message() << r.options.size() << " options, terminal " << r.terminal);
    MemoryPlatform platform;
    platform.setTerminal(kStdoutHandle, r.terminal);
    if (r.noColour != nullptr) platform.setEnvironment("NO_COLOR", r.noColour);
    std::vector<const char*> arguments = r.options;
    arguments.push_back("--all");
    arguments.push_back("in.irt");
    Checked checked = check(platform, files, arguments);
    EXPECT_EQ(checked.out, r.report);
    EXPECT_EQ(checked.exitCode, 1);
  }
  // An error in red: the label memory that ran out.
  MemoryPlatform platform;
  platform.failAllocationsAfter(1);  // the report's block, and no label memory
  Checked error = check(platform, {{"in.irt", "[/a]"}}, {"--color", "always", "in.irt"});
  EXPECT_NE(error.out.find("\x1b[1;31merror:\x1b[m"), std::string::npos) << error.out;
}

TEST(IrtlcheckTest, NothingIsWritten) {
  MemoryPlatform platform;
  platform.addFile("in.irt", "[cls][7 cls]");
  const char* argv[] = {"irtlcheck", "in.irt"};
  runChecker(platform, 2, argv);
  // Only the report reaches the standard output: neither the display file nor irtc's messages.
  EXPECT_EQ(platform.stdoutBytes().find("IRTC"), std::string::npos);
  EXPECT_EQ(platform.stdoutBytes().find('\x0C'), std::string::npos);
  EXPECT_EQ(platform.stderrBytes(), "");
}

}  // namespace
}  // namespace irtl

namespace irtl {
namespace {

// An include that the current directory and the source's folder name alike gives no note when
// both are one file (another name of it, as a hard link or a linked folder gives) or hold the
// same bytes; a read of either that fails tells nothing, and a file included many times is
// compared once, its note given at each place.
TEST(IrtlcheckTest, NotesOnlyWhereTheSourcesFolderHasAnotherFile) {
  const std::string clean = "0 errors, 0 warnings, 0 notes; the display file would be 1 byte\n";
  MemoryPlatform linked;
  linked.addDirectory("src");
  linked.addFile("src/menu.irt", "[include part.irt]");
  linked.addFile("part.irt", "x");
  linked.addLink("src/part.irt", "part.irt");
  EXPECT_EQ(check(linked, {}, {"src/menu.irt"}).out, clean);

  MemoryPlatform unread;
  unread.addDirectory("src");
  unread.addFile("src/menu.irt", "[include part.irt]");
  unread.addFile("part.irt", "x");
  unread.addFile("src/part.irt", "y");
  unread.failRead("src/part.irt", 0);
  EXPECT_EQ(check(unread, {}, {"src/menu.irt"}).out, clean);

  MemoryPlatform many;
  many.addDirectory("src");
  many.addFile("src/menu.irt", "[include part.irt]\n[include part.irt]");
  many.addFile("src/part.irt", "y");
  many.addFile("part.irt", "x");
  const std::string note =
      ": note: 'part.irt' beside the source differs from ./part.irt, which irtc, run in the "
      "current directory, reads\n";
  EXPECT_EQ(check(many, {}, {"src/menu.irt"}).out,
            "src/menu.irt:1:1" + note + "src/menu.irt:2:1" + note +
                "0 errors, 0 warnings, 2 notes; the display file would be 3 bytes\n");
  size_t opened = 0;
  for (const std::string& name : many.openLog()) opened += name == "src/part.irt" ? 1 : 0;
  EXPECT_EQ(opened, 1u) << "compared once";
}

}  // namespace
}  // namespace irtl
