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

TEST(ProgramMessages, AWriteThatFailsIsReported) {
  MemoryPlatform platform;
  platform.failWrite(MemoryPlatform::kStdoutName, 4, false);
  EXPECT_FALSE(writeVersion(platform, "irtlnew"));
  EXPECT_EQ(platform.stdoutBytes(), "irtl");
}

}  // namespace
}  // namespace irtl::toolkit
