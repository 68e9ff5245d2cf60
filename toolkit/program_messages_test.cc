// The messages every program shows alike: one version line, one usage-error form.
#include "toolkit/program_messages.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace irtl::toolkit {
namespace {

TEST(ProgramMessages, VersionHelpAndUsageError) {
  MemoryPlatform platform;
  EXPECT_TRUE(writeVersion(platform, "irtlnew"));
  EXPECT_TRUE(writeHelp(platform, "Usage: irtlnew FILE\n"));
  EXPECT_EQ(platform.stdoutBytes(),
            "irtlnew (IRTL tools) " + std::string(toolsVersion()) + "\nUsage: irtlnew FILE\n");
  EXPECT_FALSE(toolsVersion().empty());
  EXPECT_EQ(versionLine("irtc", "1.06"), "irtc (IRTL tools) 1.06");

  writeUsageError(platform, "irtlnew", "unknown option", "--x");
  writeUsageError(platform, "irtlnew", "no file named", {});
  EXPECT_EQ(platform.stderrBytes(),
            "irtlnew: unknown option --x\nTry 'irtlnew --help' for more information.\n"
            "irtlnew: no file named\nTry 'irtlnew --help' for more information.\n");
}

TEST(ProgramMessages, AnswersToTheCommandLine) {
  MemoryPlatform platform;
  Request request;
  request.asked = Asked::kHelp;
  EXPECT_EQ(answerRequest(platform, "irtlnew", "Usage: irtlnew FILE\n", request, 9), 0);
  request.asked = Asked::kVersion;
  EXPECT_EQ(answerRequest(platform, "irtlnew", "Usage: irtlnew FILE\n", request, 9), 0);
  EXPECT_EQ(platform.stdoutBytes(),
            "Usage: irtlnew FILE\nirtlnew (IRTL tools) " + std::string(toolsVersion()) + "\n");
  refuse(request, "too many file names", "c");
  EXPECT_EQ(answerRequest(platform, "irtlnew", "Usage: irtlnew FILE\n", request, 9), kUsageExit);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlnew: too many file names c\nTry 'irtlnew --help' for more information.\n");

  MemoryPlatform full;
  full.failWrite(MemoryPlatform::kStdoutName, 0, false);
  request.asked = Asked::kHelp;
  EXPECT_EQ(answerRequest(full, "irtlnew", "Usage: irtlnew FILE\n", request, 9), 9);
}

TEST(ProgramMessages, ErrorsNameTheFileAndWhatIsWrongWithIt) {
  MemoryPlatform platform;
  writeError(platform, "irtlnew", "cannot open", "a.bin");
  writeError(platform, "irtlnew", "cannot create", "out", "it is the input");
  writeError(platform, "irtlnew", "not enough memory", {});
  EXPECT_EQ(platform.stderrBytes(),
            "irtlnew: cannot open a.bin\nirtlnew: cannot create out: it is the input\n"
            "irtlnew: not enough memory\n");
}

TEST(ProgramMessages, AWriteThatFailsIsReported) {
  MemoryPlatform platform;
  platform.failWrite(MemoryPlatform::kStdoutName, 4, false);
  EXPECT_FALSE(writeVersion(platform, "irtlnew"));
  EXPECT_EQ(platform.stdoutBytes(), "irtl");
}

}  // namespace
}  // namespace irtl::toolkit
