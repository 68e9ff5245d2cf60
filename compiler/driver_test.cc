// The driver: command tails, the fatal messages and their exit codes, console input, the output
// target, and what a failing write or read leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/compile_for_test.h"
#include "platform/memory_exhaustion_for_test.h"

namespace irtl::compiler::test {
namespace {

bool wasOpened(const MemoryPlatform& platform, const std::string& name) {
  const auto& log = platform.openLog();
  return std::find(log.begin(), log.end(), name) != log.end();
}

TEST(DriverTest, FixedTextsHaveTheirLengths) {
  EXPECT_EQ(kUsage.size(), 112u);
  EXPECT_EQ(kInputNotFound.size(), 48u);
  EXPECT_EQ(kAccessDeniedText.size(), 41u);
  EXPECT_EQ(kDiskFull.size(), 37u);
  EXPECT_EQ(kCompleted.size(), 27u);
  EXPECT_EQ(kNoLabelMemory.size(), 43u);
  EXPECT_EQ(cannotOpen("").size(), 31u);
  EXPECT_EQ(unrecognised("").size(), 34u);
}

TEST(DriverTest, TailWithoutWordGivesUsage) {
  const std::string tails[] = {"", " ", "\t\t", " \t \r\n", bytes({0x01, 0x20, 0x1F, 0x09})};
  for (const std::string& tail : tails) {
    SCOPED_TRACE(testing::PrintToString(tail));
    MemoryPlatform platform;
    Outcome run = runTail(platform, tail);
    expectRun(run, kExitUsage, "", kUsage);
  }
}

TEST(DriverTest, SeparatorsBetweenWords) {
  // Every byte of 0x20 and below separates words; words after the second are ignored.
  const std::string tails[] = {
      "in.irt out.bin",
      "   in.irt     out.bin   ",
      "\tin.irt\tout.bin\t",
      " \t in.irt \t\t out.bin",
      "in.irt\r\nout.bin\r",
      bytes({0x01}) + "in.irt" + bytes({0x1F, 0x00}) + "out.bin" + bytes({0x0B}),
      "in.irt out.bin extra more words",
      "in.irt\tout.bin\textra",
  };
  for (const std::string& tail : tails) {
    SCOPED_TRACE(testing::PrintToString(tail));
    MemoryPlatform platform;
    platform.addFile(kInputName, "hi[cls]");
    Outcome run = runTail(platform, tail, kOutputName);
    expectCompleted(run, "hi\x0C");
    EXPECT_EQ(run.stdoutBytes, "");
    EXPECT_FALSE(platform.hasFile("extra"));
    EXPECT_FALSE(wasOpened(platform, "extra"));
  }
}

TEST(DriverTest, NamesKeepTheirBytesAndCase) {
  struct Case {
    std::string tail;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"In.Irt Out.BIN", "In.Irt", "Out.BIN"},
      {"\xE9t\xE9.irt \xFF\x80", "\xE9t\xE9.irt", "\xFF\x80"},
      {"a!b#c~ ~x", "a!b#c~", "~x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryPlatform platform;
    platform.addFile(c.input, "ok");
    Outcome run = runTail(platform, c.tail, c.output);
    expectCompleted(run, "ok");
  }
  // No case folding: IN.IRT is not in.irt.
  MemoryPlatform platform;
  platform.addFile(kInputName, "ok");
  Outcome run = runTail(platform, "IN.IRT out.bin", kOutputName);
  EXPECT_EQ(run.exitCode, kExitInputNotFound);
  EXPECT_EQ(run.messages, kInputNotFound);
}

TEST(DriverTest, OneWordWritesToStandardOutputOnce) {
  MemoryPlatform platform;
  platform.addFile(kInputName, "[end]Hi [cls]aaaa[/end]");
  Outcome run = runTail(platform, "in.irt");
  // Written in the writing pass only: the sizing pass leaves nothing on the standard output.
  expectCompleted(run, "00012Hi \x0C" + bytes({0x19, 'a', 0x04}));
}

TEST(DriverTest, NamedOutputLeavesStandardOutputEmpty) {
  MemoryPlatform platform;
  Outcome run = compileFile(platform, "Hi [user]!");
  expectCompleted(run, "Hi " + bytes({0x06, 0x02}) + "!");
  EXPECT_EQ(run.stdoutBytes, "");
}

TEST(DriverTest, EmptyInputGivesEmptyOutputFile) {
  MemoryPlatform platform;
  platform.addFile(kOutputName, "old contents");
  Outcome run = compileFile(platform, "");
  expectCompleted(run, "");
}

TEST(DriverTest, MissingInputCreatesNoOutput) {
  struct Case {
    std::string tail;
    std::string output;
  };
  const Case cases[] = {
      {"missing.irt out.bin", "out.bin"},
      {"missing.irt", ""},
      {"nodir/in.irt out.bin", "out.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryPlatform platform;
    Outcome run = runTail(platform, c.tail, c.output);
    EXPECT_TRUE(run.banner);
    EXPECT_EQ(run.exitCode, kExitInputNotFound);
    EXPECT_EQ(run.messages, kInputNotFound);
    EXPECT_FALSE(platform.hasFile("out.bin"));
    EXPECT_EQ(run.stdoutBytes, "");
  }
}

TEST(DriverTest, FailingInputOpenByErrorCode) {
  struct Case {
    uint16_t code;
    int exitCode;
    const std::string& message;
  };
  const Case cases[] = {
      {kFileNotFound, kExitInputNotFound, kInputNotFound},
      {kPathNotFound, kExitInputNotFound, kInputNotFound},
      {kNoHandle, kExitAccessDenied, kAccessDeniedText},
      {irtl::kAccessDenied, kExitAccessDenied, kAccessDeniedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    platform.failOpen(kInputName, c.code);
    Outcome run = runTail(platform, "in.irt out.bin", kOutputName);
    EXPECT_TRUE(run.banner);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.messages, c.message);
    EXPECT_FALSE(platform.hasFile(kOutputName));
    EXPECT_EQ(*platform.file(kInputName), "text");
  }
}

TEST(DriverTest, OutputThatCannotBeCreated) {
  {
    SCOPED_TRACE("missing directory");
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    Outcome run = runTail(platform, "in.irt nodir/out.bin", "nodir/out.bin");
    EXPECT_TRUE(run.banner);
    EXPECT_EQ(run.exitCode, kExitAccessDenied);
    EXPECT_EQ(run.messages, kAccessDeniedText);
    EXPECT_FALSE(run.outputExists);
    EXPECT_TRUE(wasOpened(platform, kInputName));
  }
  {
    SCOPED_TRACE("create refused");
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    platform.failOpen(kOutputName, irtl::kAccessDenied);
    Outcome run = runTail(platform, "in.irt out.bin", kOutputName);
    EXPECT_EQ(run.exitCode, kExitAccessDenied);
    EXPECT_EQ(run.messages, kAccessDeniedText);
  }
  {
    SCOPED_TRACE("output is a directory");
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    platform.addDirectory("dir");
    Outcome run = runTail(platform, "in.irt dir");
    EXPECT_EQ(run.exitCode, kExitAccessDenied);
    EXPECT_EQ(run.messages, kAccessDeniedText);
  }
}

TEST(DriverTest, OutputNamingTheInputIsRefusedBeforeEmptying) {
  MemoryPlatform platform;
  platform.addFile(kInputName, "precious [cls]");
  Outcome run = runTail(platform, "in.irt in.irt");
  EXPECT_TRUE(run.banner);
  EXPECT_EQ(run.exitCode, kExitAccessDenied);
  EXPECT_EQ(run.messages, kAccessDeniedText);
  EXPECT_EQ(*platform.file(kInputName), "precious [cls]");
  EXPECT_EQ(run.stdoutBytes, "");
}

// The console redirected from a file: an output of that file's name (or another name of it)
// is refused before anything is made, as for a named input. A console that is a pipe guards
// nothing.
TEST(DriverTest, OutputNamingTheRedirectedConsoleIsRefusedBeforeEmptying) {
  for (const char* output : {"in.irt", "IN.IRT"}) {
    SCOPED_TRACE(output);
    MemoryPlatform platform;
    platform.addFile(kInputName, "precious [cls]");
    platform.addLink("IN.IRT", kInputName);
    platform.redirectStdin(kInputName);
    Outcome run = runTail(platform, std::string("con ") + output);
    EXPECT_TRUE(run.banner);
    EXPECT_EQ(run.exitCode, kExitAccessDenied);
    EXPECT_EQ(run.messages, kAccessDeniedText);
    EXPECT_EQ(*platform.file(kInputName), "precious [cls]");
    EXPECT_EQ(platform.unfinishedOutputCount(), 0u) << "nothing is made";
  }

  MemoryPlatform platform;
  platform.addFile(kInputName, "precious [cls]");
  platform.setStdin("typed [cls]");
  Outcome run = runTail(platform, "con in.irt", kInputName);
  expectCompleted(run, "typed \x0C");
}

TEST(DriverTest, ConsoleNamesReadStandardInputOnce) {
  const std::string names[] = {"con",   "CON",     "Con",  "con.src", "CON.SRC", "c:con",
                               "C:CON", "a:Con.x", "con.", "con.a.b", "CoN.",    "z:con."};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    MemoryPlatform platform;
    platform.addFile(name, "from the file");
    // A single writing pass: the forward reference stays open, the warning comes once.
    platform.setStdin("[x]ab[/x][abc");
    Outcome run = runTail(platform, name + " out.bin", kOutputName);
    expectCompleted(run, kUndefined + "ab[abc", unrecognised("abc"));
    EXPECT_TRUE(platform.openLog().empty()) << "a console name must not reach the file system";
  }
}

TEST(DriverTest, OtherNamesAreFiles) {
  const std::string names[] = {"cons", "xcon", "ab:con", "c:cons", ".con", "co", "con_"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    MemoryPlatform platform;
    platform.addFile(name, "[x]ab[/x][abc");
    platform.setStdin("from the console");
    Outcome run = runTail(platform, name + " out.bin", kOutputName);
    expectCompleted(run, "00007ab[abc", unrecognised("abc") + unrecognised("abc"));
  }
}

TEST(DriverTest, ConsoleToStandardOutput) {
  MemoryPlatform platform;
  platform.setStdin("Hi [cls]");
  Outcome run = runTail(platform, "con");
  expectCompleted(run, "Hi \x0C");
}

TEST(DriverTest, ShortWriteOnStandardOutputIsDiskFull) {
  MemoryPlatform platform;
  platform.addFile(kInputName, pattern(3000));
  platform.failWrite(MemoryPlatform::kStdoutName, 1500, false);
  Outcome run = runTail(platform, "in.irt");
  // The second block is cut short after 476 bytes; a run that lost bytes never completes.
  expectRun(run, kExitDiskFull, pattern(1500), kDiskFull);
}

TEST(DriverTest, WriteErrorOnStandardOutputIsAccessDenied) {
  MemoryPlatform platform;
  platform.addFile(kInputName, pattern(3000));
  platform.failWrite(MemoryPlatform::kStdoutName, 1024, true);
  Outcome run = runTail(platform, "in.irt");
  expectRun(run, kExitAccessDenied, pattern(1024), kAccessDeniedText);
}

TEST(DriverTest, ReadErrorOnConsoleKeepsWhatWasWrittenToStandardOutput) {
  MemoryPlatform platform;
  platform.limitReadSize(100);
  platform.failRead(MemoryPlatform::kStdinName, 2000);
  platform.setStdin(pattern(3000));
  Outcome run = runTail(platform, "con");
  // One full output buffer went out before the failure; nothing after the message.
  expectRun(run, kExitReadError, pattern(1024), kReadError);
}

// A run that fails leaves the named output exactly as it was, whether a file stood there or
// not: its bytes went to a temporary file, which the program's end removes.
TEST(DriverTest, FailedRunLeavesTheOldOutputAsItWas) {
  struct Case {
    const char* what;
    void (*fault)(MemoryPlatform&);
    std::string source;
    bool console;
    int exitCode;
    const std::string& message;
  };
  const Case cases[] = {
      {"a short write", [](MemoryPlatform& p) { p.failWrite(kOutputName, 1500, false); },
       pattern(3000), false, kExitDiskFull, kDiskFull},
      {"a write error", [](MemoryPlatform& p) { p.failWrite(kOutputName, 1024, true); },
       pattern(3000), false, kExitAccessDenied, kAccessDeniedText},
      {"no room at all, console input",
       [](MemoryPlatform& p) { p.failWrite(kOutputName, 0, false); }, "abc", true, kExitDiskFull,
       kDiskFull},
      {"a failed first read", [](MemoryPlatform& p) { p.failRead(kInputName, 0); },
       "some text [cls]", false, kExitReadError, kReadError},
      {"a failed read later",
       [](MemoryPlatform& p) {
         p.limitReadSize(100);
         p.failRead(kInputName, 2000);
       },
       pattern(3000), false, kExitReadError, kReadError},
      {"a failed read on the console after a block was written",
       [](MemoryPlatform& p) {
         p.limitReadSize(100);
         p.failRead(MemoryPlatform::kStdinName, 2000);
       },
       pattern(3000), true, kExitReadError, kReadError},
      {"a failed read in an included file",
       [](MemoryPlatform& p) {
         p.addFile("sub", "abc");
         p.failRead("sub", 0);
       },
       "x[include sub]y", false, kExitReadError, kReadError},
      {"a failed read in an included file, console input",
       [](MemoryPlatform& p) {
         p.addFile("sub", pattern(500));
         p.limitReadSize(100);
         p.failRead("sub", 300);
       },
       "x[include sub]y", true, kExitReadError, kReadError},
      {"the display file cannot take its name's place",
       [](MemoryPlatform& p) { p.failCommit(kOutputName); }, "text", false, kExitAccessDenied,
       kAccessDeniedText},
  };
  for (const Case& c : cases) {
    for (bool old : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (old ? ", over an old file" : ", a new file"));
      MemoryPlatform platform;
      if (old) platform.addFile(kOutputName, "the old display file");
      c.fault(platform);
      Outcome run =
          c.console ? compileConsole(platform, c.source) : compileFile(platform, c.source);
      EXPECT_TRUE(run.banner);
      EXPECT_EQ(run.exitCode, c.exitCode);
      EXPECT_EQ(run.messages, c.message);
      EXPECT_EQ(run.openHandles, 0u) << "handles left open";
      EXPECT_EQ(run.outputExists, old);
      if (old) {
        EXPECT_EQ(run.output, "the old display file");
      }
      platform.discardOutputs();
      EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
      EXPECT_FALSE(platform.hasFile(".irtl-1")) << "the temporary file was left behind";
    }
  }
}

// Memory that runs out anywhere in a run (the standard library throws) ends it with irtc's
// "Not enough memory" and its exit code, in every form of the run: no exception leaves it, no
// file stays open, no label block stays taken, and the old output stays as it was.
TEST(DriverTest, MemoryRunningOutEndsTheRunWithNotEnoughMemory) {
  const std::string kNoMemory = "\r\n\airtc: Not enough memory . . . Aborting.\r\n\n";
  for (bool fromArguments : {false, true}) {
    bool completed = false;
    for (size_t reads = 0; !completed; ++reads) {
      SCOPED_TRACE(std::string(fromArguments ? "arguments" : "command tail") + ", read " +
                   std::to_string(reads));
      MemoryPlatform platform;
      platform.addFile(kInputName, "[/a][a][include sub]" + pattern(3000));
      platform.addFile("sub", "[/b][include subsub]");
      platform.addFile("subsub", "[b][copy sub]" + pattern(1500));
      platform.addFile(kOutputName, "the old display file");
      platform.limitReadSize(700);
      ExhaustingPlatform exhausting(platform, reads);
      testkit::Arguments argv("irtc", {kInputName, kOutputName});
      std::string_view tail = "in.irt out.bin";
      int code =
          fromArguments
              ? runCompiler(exhausting, argv.argc(), argv.argv())
              : runCompiler(exhausting, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
      Outcome run = outcomeOf(platform, code, kOutputName);
      EXPECT_EQ(run.openHandles, 0u) << "handles left open";
      EXPECT_EQ(platform.liveBlockCount(), 0u);
      completed = code == kExitCompleted;
      if (completed) break;
      EXPECT_TRUE(run.banner);
      EXPECT_EQ(run.exitCode, kExitAccessDenied);
      EXPECT_EQ(run.messages, kNoMemory);
      EXPECT_EQ(run.output, "the old display file");
      platform.discardOutputs();
      EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
    }
  }
}

TEST(DriverTest, CompletedRunReplacesTheOldOutput) {
  MemoryPlatform platform;
  platform.addFile(kOutputName, pattern(5000));
  Outcome run = compileFile(platform, "new");
  expectCompleted(run, "new");
  EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
  EXPECT_FALSE(platform.hasFile(".irtl-1"));
}

// An argument holding two words would name other files once the arguments are joined: the run
// ends after the banner, before anything is opened or created.
TEST(DriverTest, ArgumentHoldingTwoWordsEndsTheRun) {
  const std::vector<std::string> cases[] = {
      {"in.irt out.bin"},       {"in.irt", "out.bin other.bin"},
      {"\tin.irt\x01out.bin "}, {"in.irt", "out.bin", "a b"},
      {"con out.bin"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    platform.addFile(kOutputName, "old");
    Outcome run = runArguments(platform, arguments, kOutputName);
    expectRun(run, kExitUsage, "old",
              "\r\n\airtc: File names with blanks are not supported . . . Aborting.\r\n\n");
    EXPECT_TRUE(platform.openLog().empty());
    EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
    EXPECT_EQ(run.stdoutBytes, "");
  }
}

TEST(DriverTest, SeparatorsAtTheEndsOfArgumentsAreHarmless) {
  const std::vector<std::string> cases[] = {
      {" in.irt", "out.bin\t"},
      {"", "in.irt", "", "out.bin", ""},
      {"\x01in.irt\x1F", "\r\n", "out.bin"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    MemoryPlatform platform;
    platform.addFile(kInputName, "text");
    expectCompleted(runArguments(platform, arguments, kOutputName), "text");
  }
}

TEST(DriverTest, LoneHelpOrVersion) {
  {
    SCOPED_TRACE("--help");
    MemoryPlatform platform;
    Outcome run = runArguments(platform, {"--help"});
    expectRun(run, kExitCompleted, "", kUsage);
  }
  {
    SCOPED_TRACE("--version");
    MemoryPlatform platform;
    Outcome run = runArguments(platform, {"--version"});
    expectRun(run, kExitCompleted, "irtc (IRTL tools) 1.06\r\n", "");
  }
  {
    SCOPED_TRACE("--version on a full standard output");
    MemoryPlatform platform;
    platform.failWrite(MemoryPlatform::kStdoutName, 0, false);
    Outcome run = runArguments(platform, {"--version"});
    expectRun(run, kExitDiskFull, "", kDiskFull);
  }
  for (std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option + " names a file");
    MemoryPlatform platform;
    platform.addFile(option, "[cls]");
    expectCompleted(runArguments(platform, {option}), "\x0C");
  }
  {
    SCOPED_TRACE("not the only argument");
    MemoryPlatform platform;
    Outcome run = runArguments(platform, {"--help", "out.bin"});
    EXPECT_EQ(run.exitCode, kExitInputNotFound);
    EXPECT_EQ(run.messages, kInputNotFound);
  }
}

}  // namespace
}  // namespace irtl::compiler::test
