// The driver: command tails, the fatal messages and their exit codes, console input, the output
// target, and what a failing write or read leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/compile_for_test.h"

namespace irtl::test {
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

TEST(DriverTest, ShortWriteOnStandardOutputIsNoError) {
  MemoryPlatform platform;
  platform.addFile(kInputName, pattern(3000));
  platform.failWrite(MemoryPlatform::kStdoutName, 1500, false);
  Outcome run = runTail(platform, "in.irt");
  expectCompleted(run, pattern(1500));
}

TEST(DriverTest, WriteErrorOnStandardOutputIsAccessDenied) {
  MemoryPlatform platform;
  platform.addFile(kInputName, pattern(3000));
  platform.failWrite(MemoryPlatform::kStdoutName, 1024, true);
  Outcome run = runTail(platform, "in.irt");
  expectRun(run, kExitAccessDenied, pattern(1024), kAccessDeniedText);
}

TEST(DriverTest, ShortWriteOnNamedOutputIsDiskFull) {
  MemoryPlatform platform;
  platform.failWrite(kOutputName, 1500, false);
  Outcome run = compileFile(platform, pattern(3000));
  // What was written stays; nothing follows the message.
  expectRun(run, kExitDiskFull, pattern(1500), kDiskFull);
}

TEST(DriverTest, WriteErrorOnNamedOutputIsAccessDenied) {
  MemoryPlatform platform;
  platform.failWrite(kOutputName, 1024, true);
  Outcome run = compileFile(platform, pattern(3000));
  expectRun(run, kExitAccessDenied, pattern(1024), kAccessDeniedText);
}

TEST(DriverTest, DiskFullOnConsoleOutputFile) {
  MemoryPlatform platform;
  platform.failWrite(kOutputName, 0, false);
  Outcome run = compileConsole(platform, "abc");
  expectRun(run, kExitDiskFull, "", kDiskFull);
}

TEST(DriverTest, ReadErrorOnMainInput) {
  MemoryPlatform platform;
  platform.failRead(kInputName, 0);
  Outcome run = compileFile(platform, "some text [cls]");
  expectRun(run, kExitReadError, "", kReadError);
}

TEST(DriverTest, ReadErrorLaterInMainInput) {
  MemoryPlatform platform;
  platform.limitReadSize(100);
  platform.failRead(kInputName, 2000);
  Outcome run = compileFile(platform, pattern(3000));
  // The sizing pass fails: nothing has been written.
  expectRun(run, kExitReadError, "", kReadError);
}

TEST(DriverTest, ReadErrorOnConsoleKeepsWhatWasWritten) {
  MemoryPlatform platform;
  platform.limitReadSize(100);
  platform.failRead(MemoryPlatform::kStdinName, 2000);
  Outcome run = compileConsole(platform, pattern(3000));
  // One full output buffer went out before the failure; nothing after the message.
  expectRun(run, kExitReadError, pattern(1024), kReadError);
}

TEST(DriverTest, ReadErrorInIncludedFile) {
  MemoryPlatform platform;
  platform.addFile("sub", "abc");
  platform.failRead("sub", 0);
  Outcome run = compileFile(platform, "x[include sub]y");
  expectRun(run, kExitReadError, "", kReadError);
}

TEST(DriverTest, ReadErrorInIncludedFileOnConsole) {
  MemoryPlatform platform;
  platform.addFile("sub", pattern(500));
  platform.limitReadSize(100);
  platform.failRead("sub", 300);
  Outcome run = compileConsole(platform, "x[include sub]y");
  // Nothing had filled the output buffer yet, so nothing was written.
  expectRun(run, kExitReadError, "", kReadError);
}

}  // namespace
}  // namespace irtl::test
