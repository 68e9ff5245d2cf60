// A build without ZIP packs (IRTL_PACKS off, for a machine without libarchive) refuses every
// pack with the reason, however the pack is named, and loads no library for it: the platform
// here would load the real one if it were asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/art_files_for_test.h"
#include "ansi/with_libraries_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"

namespace irtl {
namespace {

TEST(PacksLeftOut, EveryPackIsRefusedWithTheReason) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"-o", "out", "kite.zip"}, {"--info", "kite.zip"}, {"kite.zip:LOGO.ANS"}};
  for (const std::vector<std::string>& words : commandLines) {
    SCOPED_TRACE(words.front());
    MemoryPlatform files;
    ansi::WithLibraries platform(files);
    files.addFile("kite.zip", ansi::zipFile({{"LOGO.ANS", "\x1B[1;33mHi"}}));
    files.addDirectory("out");
    testkit::Arguments arguments("ans2irtl", words);
    EXPECT_EQ(runAnsiConverter(platform, arguments.argc(), arguments.argv()), kAnsiInputFailed);
    EXPECT_EQ(files.stderrBytes(),
              "ans2irtl: cannot read kite.zip: this build reads no ZIP packs (it is built "
              "without libarchive)\n");
    EXPECT_FALSE(files.hasFile("out/LOGO.irt"));
  }
}

}  // namespace
}  // namespace irtl
