// A build without pictures (IRTL_PICTURES off, for a machine without libansilove) refuses a
// picture, still or animated, with the reason and writes no file for it, and loads no library
// for it: the platform here would load the real one if it were asked. The other formats are written
// as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/with_libraries_for_test.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"

namespace irtl {
namespace {

int run(Platform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  testkit::Arguments arguments(args.front(), {args.begin() + 1, args.end()});
  return runViewer(platform, arguments.argc(), arguments.argv());
}

TEST(PicturesLeftOut, APictureIsRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* file;  // that must not be written
  };
  const Case cases[] = {
      {{"--png", "out.png", "in.bin"}, "out.png"},
      {{"--format=png", "-o", "out", "in.bin"}, "out/in.png"},
      {{"--gif", "out.gif", "in.bin"}, "out.gif"},
      {{"--format=gif", "-o", "out", "in.bin"}, "out/in.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    MemoryPlatform files;
    ansi::WithLibraries platform(files);
    files.addFile("in.bin", "Hi");
    EXPECT_EQ(run(platform, c.args), kViewerOutputFailed);
    EXPECT_EQ(files.stderrBytes(),
              "irtlview: cannot draw pictures: this build draws none (it is built without "
              "libansilove)\n");
    EXPECT_FALSE(files.hasFile(c.file));
  }

  MemoryPlatform files;
  files.addFile("in.bin", "Hi");
  EXPECT_EQ(run(files, {"--html", "out.html", "in.bin"}), kViewed) << files.stderrBytes();
  EXPECT_TRUE(files.hasFile("out.html"));
}

}  // namespace
}  // namespace irtl
