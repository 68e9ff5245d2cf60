// irtlcheck over in-memory files: each finding with its place, across included files and line
// ends, the summary and the exit status.
#include "checker/irtlcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/memory_platform.h"

namespace irtl {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct Checked {
  int exitCode;
  std::string out;
  std::string err;
};

Checked check(const Files& files, std::vector<const char*> arguments) {
  MemoryPlatform platform;
  for (const auto& [name, bytes] : files) platform.addFile(name, bytes);
  arguments.insert(arguments.begin(), "irtlcheck");
  int code = runChecker(platform, static_cast<int>(arguments.size()), arguments.data());
  return {code, platform.stdoutBytes(), platform.stderrBytes()};
}

struct Case {
  const char* name;
  Files files;  // the first is the source checked
  std::string report;
  int exitCode;
};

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
      {"a file including itself",
       {{"in.irt", "[include self]"}, {"self", "[include self]"}},
       "self:1:1: warning: cannot open 'self': it is already open, in the chain of includes "
       "that leads here\n"
       "0 errors, 1 warning, 0 notes; the display file would be 0 bytes\n",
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Checked checked = check(c.files, {c.files[0].first.c_str()});
    EXPECT_EQ(checked.out, c.report);
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.exitCode, c.exitCode);
  }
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
  EXPECT_EQ(missing.err, "irtlcheck: cannot read nothere.irt\n");
  EXPECT_EQ(missing.out, "");

  EXPECT_EQ(check({}, {}).exitCode, 2);
  EXPECT_EQ(check({}, {"--bogus", "in.irt"}).exitCode, 2);
  EXPECT_EQ(check({{"a", ""}, {"b", ""}}, {"a", "b"}).exitCode, 2);
  Checked help = check({}, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: irtlcheck", 0), 0u);
  EXPECT_EQ(check({}, {"--version"}).out, "irtlcheck 1.0.0\n");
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
