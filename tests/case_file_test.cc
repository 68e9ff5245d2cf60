// The case-file reader against case files worked out from the format's description: a
// malformed file is reported with the line at fault and what is wrong with it, and a
// well-formed one is read into exactly the runs, files and bytes it spells.
#include "tests/case_file.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <string_view>
#include <vector>

namespace irtl::e2e {
namespace {

constexpr std::string_view kPrograms = "irtc bin2irtl";

struct Malformed {
  std::string_view what;
  std::string_view source;
  std::string_view error;  // as it stands after the file name and a colon
};

constexpr Malformed kMalformed[] = {
    {"no run line", "exit: 0\n", " the case has no run: line"},
    {"no exit line", "run: irtc\n", " the case has no exit: line"},
    {"stdout compared and redirected", "run: irtc\nexit: 0\nstdout-to: closed\nstdout: x\n",
     " stdout: cannot be compared when stdout-to: is given"},
    {"continuation of nothing", "run: irtc\n+ more\n", "2: '+' line without a value before it"},
    {"no colon, after a comment and a blank line", "# a comment\n\nrun irtc\n",
     "3: expected 'directive: value'"},
    {"line counted over CR LF", "run: irtc\r\nbogus\r\n", "2: expected 'directive: value'"},
    {"unknown program", "run: cc in.c\n", "1: run: needs a program first, one of: irtc bin2irtl"},
    {"empty run line", "run:\n", "1: run: needs a program first, one of: irtc bin2irtl"},
    {"repeated exit", "run: irtc\nexit: 0\nexit: 1\n", "3: unknown or repeated directive 'exit'"},
    {"unknown directive", "run: irtc\nexpect: 0\n", "2: unknown or repeated directive 'expect'"},
    {"unknown escape", "stdout: a\\qb\n", "1: unknown escape \\q"},
    {"short hex escape", "stdout: \\x4\n", "1: \\x needs two hex digits"},
    {"backslash at the end", "stderr: a\\\n", "1: a backslash ends the line"},
    {"repeat without count", "stdin: \\{*20}\n", "1: \\{ needs COUNT*HEX} or COUNT#HEX#HEX}"},
    {"repeat of half a byte", "stdin: \\{3*4}\n",
     "1: \\{COUNT*HEX} needs pairs of hex digits and a closing }"},
    {"unknown macro", "stdout: @USER@\n", "1: unknown macro @USER@ (write a literal @ as \\@)"},
    {"bad escape on a continuation", "run: irtc\nstdout: a\n# between\n+ \\z\n",
     "4: unknown escape \\z"},
    {"name climbing out", "file ../x: y\n", "1: bad name '../x' (relative, no ..)"},
    {"absolute name", "no-file: /etc/passwd\n", "1: bad name '/etc/passwd' (relative, no ..)"},
    {"unterminated quote", "run: irtc \"a b\n", "1: unterminated quote"},
    {"exit code out of range", "exit: 256\n", "1: exit: needs 0 to 255"},
    {"exit code not a number", "exit: 0x1\n", "1: exit: needs 0 to 255"},
    {"unknown signal", "exit: killed by USR1\n", "1: exit: killed by needs HUP, INT, KILL or TERM"},
    {"mode not octal", "mode a: 9\n", "1: mode: needs octal digits"},
    {"memory limit of nothing", "memory-limit: 0\n",
     "1: memory-limit: needs a number of MiB, 1 to 65536"},
    {"file-size limit of nothing", "file-size-limit: 0\n",
     "1: file-size-limit: needs a number of bytes above 0"},
    {"user other than nobody", "user: root\n", "1: user: only nobody is supported"},
    {"needs of an unknown part", "needs: pictures sound\n",
     "1: needs: names pictures, packs, no-pictures or no-packs, not 'sound'"},
    {"unknown stdout target", "stdout-to: closed pipe\n",
     "1: stdout-to: needs broken-pipe, closed or /dev/full, not 'pipe'"},
    {"meanwhile of an unknown signal", "meanwhile: kill USR1\n",
     "1: meanwhile: needs 'kill SIGNAL' or 'run PROGRAM ARG...'"},
    {"meanwhile of an unknown program", "meanwhile: run cc\n",
     "1: meanwhile: needs 'kill SIGNAL' or 'run PROGRAM ARG...'"},
    {"not on Windows for no reason", "not-on-windows:\n", "1: not-on-windows: needs the reason"},
    {"not under Wine for no reason", "not-under-wine: \t\n", "1: not-under-wine: needs the reason"},
};

TEST(CaseFile, MalformedFilesAreReportedWithTheLineAtFault) {
  for (const Malformed& malformed : kMalformed) {
    Case c;
    EXPECT_EQ(readCase(malformed.source, kPrograms, c), malformed.error) << malformed.what;
  }
}

TEST(CaseFile, RunLinesSplitIntoArguments) {
  struct Split {
    std::string_view line;
    std::vector<std::string> argv;
  };
  const Split splits[] = {
      {"run: irtc", {"irtc"}},
      {"run: irtc \"\"", {"irtc", ""}},
      {"run: irtc \"in.txt out.bin\"", {"irtc", "in.txt out.bin"}},
      {"run: irtc \"\\t\" a\\tb", {"irtc", "\t", "a\tb"}},
      {"run: irtc say\\\" \"x\\\"y\"", {"irtc", "say\"", "x\"y"}},
      {"run:\tbin2irtl  a\\x20b\t\\0", {"bin2irtl", "a b", std::string(1, '\0')}},
  };
  for (const Split& split : splits) {
    Case c;
    std::string source = std::string(split.line) + "\nexit: 0\n";
    ASSERT_EQ(readCase(source, kPrograms, c), "") << split.line;
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0].argv, split.argv) << split.line;
    EXPECT_EQ(c.runs[0].line, 1);
    EXPECT_EQ(c.runs[0].source, split.line);
  }
}

TEST(CaseFile, ValuesNamesAndDirectivesAreReadAsTheyAreSpelled) {
  constexpr std::string_view kSource =
      "# Every line end of the file is dropped; CR LF as well.\r\n"
      "run: irtc in.txt\r\n"
      "run: bin2irtl\n"
      "user: nobody\n"
      "needs: pictures packs no-pictures no-packs\n"
      "memory-limit: 32\n"
      "file-size-limit: 100\n"
      "stdout-to: /dev/full broken-pipe\n"
      "dir: ART\n"
      "file ART\\\\Menu.Ans:\n"
      "file cc\\x3Acon:   \\x20a b\\t  \t\n"
      "# a comment between a value and its continuation\n"
      "\n"
      "+   x\\{2*0D0A}\\@:\n"
      "fifo: never\n"
      "fifo fed: \\{3*41}\n"
      "mode ART: 0555\n"
      "exit: killed by TERM\n"
      "meanwhile: run bin2irtl \"a b\"\n"
      "stderr: @IRTC_BANNER@\n"
      "output out.bin: \\xff\\0\n"
      "no-file: a\\x20b\n"
      "no-file: @IRTC_BANNER@\n"
      "stdin: \\01\n"
      "files: in.txt \"out bin\"\n"
      "not-on-windows: con is the console there\n"
      "not-under-wine: no such thing\n"
      "windows-only: nul is a device\n";
  Case c;
  ASSERT_EQ(readCase(kSource, kPrograms, c), "");
  ASSERT_EQ(c.runs.size(), 2u);
  EXPECT_EQ(c.runs[0].argv, (std::vector<std::string>{"irtc", "in.txt"}));
  EXPECT_EQ(c.runs[0].line, 2);
  EXPECT_EQ(c.runs[0].source, "run: irtc in.txt");
  EXPECT_EQ(c.runs[1].argv, (std::vector<std::string>{"bin2irtl"}));
  EXPECT_TRUE(c.asNobody);
  EXPECT_TRUE(c.needsPictures);
  EXPECT_TRUE(c.needsPacks);
  EXPECT_TRUE(c.needsNoPictures);
  EXPECT_TRUE(c.needsNoPacks);
  EXPECT_EQ(c.memoryLimit, 32u << 20);
  EXPECT_EQ(c.fileSizeLimit, 100u);
  EXPECT_EQ(c.stdoutTargets,
            (std::vector<StdoutTarget>{StdoutTarget::kFull, StdoutTarget::kBrokenPipe}));

  ASSERT_EQ(c.setup.size(), 6u);
  EXPECT_EQ(c.setup[0].kind, SetupStep::kDir);
  EXPECT_EQ(c.setup[0].name, "ART");
  EXPECT_EQ(c.setup[1].kind, SetupStep::kFile);
  EXPECT_EQ(c.setup[1].name, "ART\\Menu.Ans");
  EXPECT_EQ(c.setup[1].content, "");
  EXPECT_EQ(c.setup[2].kind, SetupStep::kFile);
  EXPECT_EQ(c.setup[2].name, "cc:con");
  EXPECT_EQ(c.setup[2].content, " a b\tx\r\n\r\n@:");
  EXPECT_EQ(c.setup[3].kind, SetupStep::kFifo);
  EXPECT_EQ(c.setup[3].name, "never");
  EXPECT_EQ(c.setup[4].kind, SetupStep::kFedFifo);
  EXPECT_EQ(c.setup[4].name, "fed");
  EXPECT_EQ(c.setup[4].content, "AAA");
  EXPECT_EQ(c.setup[5].kind, SetupStep::kMode);
  EXPECT_EQ(c.setup[5].name, "ART");
  EXPECT_EQ(c.setup[5].mode, 0555u);

  EXPECT_EQ(c.killedBy, SIGTERM);
  ASSERT_TRUE(c.meanwhile.has_value());
  EXPECT_EQ(c.meanwhile->signal, 0);
  EXPECT_EQ(c.meanwhile->run.argv, (std::vector<std::string>{"bin2irtl", "a b"}));
  EXPECT_EQ(c.stdinBytes, std::string("\0"
                                      "1",
                                      2));  // no octal escapes
  EXPECT_EQ(c.expectedStdout, "");
  EXPECT_EQ(c.expectedStderr,
            "\r\nIRTC: Kite Compiler. Version 1.06.\r\n\n"
            "Copyright (C) 2026 the IRTL tools developers.\r\n"
            "Compiles IRTL source into display files.\r\n");
  ASSERT_EQ(c.outputs.size(), 1u);
  EXPECT_EQ(c.outputs[0].first, "out.bin");
  EXPECT_EQ(c.outputs[0].second, std::string("\xff\0", 2));
  EXPECT_EQ(c.absent, (std::vector<std::string>{"a b", "@IRTC_BANNER@"}));  // no macros
  ASSERT_TRUE(c.files.has_value());
  EXPECT_EQ(*c.files, (std::vector<std::string>{"in.txt", "out bin"}));
  EXPECT_EQ(c.notOnWindows, "con is the console there");
  EXPECT_EQ(c.notUnderWine, "no such thing");
  EXPECT_EQ(c.windowsOnly, "nul is a device");
}

}  // namespace
}  // namespace irtl::e2e
