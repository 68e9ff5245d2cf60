// Which cases and runs the runner leaves out for programs built without pictures or packs and
// for the programs of another system, and that it leaves out nothing else for POSIX's.
#include "tests/system_skips.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/process_runner.h"

namespace irtl::e2e {
namespace {

constexpr std::string_view kPrograms = "irtc bin2irtl";

Case readOrFail(std::string_view body) {
  Case c;
  std::string source = "run: irtc in.txt\nexit: 0\n" + std::string(body);
  EXPECT_EQ(readCase(source, kPrograms, c), "") << body;
  return c;
}

TEST(SystemSkips, WhatCannotHoldOnWindowsIsLeftOutWithItsReason) {
  struct Skip {
    std::string_view body;
    std::string_view windows;  // the reason for Windows; Wine gives it too
  };
  const Skip skips[] = {
      {"", ""},
      {"file in.txt: x\ndir: sub\nstdout-to: closed broken-pipe\n", ""},
      {"user: nobody\n", "it runs the program as the user nobody, of POSIX's users"},
      {"fifo: ff\n", "it makes a FIFO, which Windows has not"},
      {"fifo ff: text\n", "it makes a FIFO, which Windows has not"},
      {"link lnk: in.txt\n", "it makes a symbolic link, which needs a privilege on Windows"},
      {"file in.txt: x\nmode in.txt: 0444\n", "it sets POSIX permission bits"},
      {"meanwhile: kill INT\n", "it sends the program a POSIX signal"},
      {"file-size-limit: 10\n", "it sets a file-size limit (RLIMIT_FSIZE), which Windows has not"},
      {"not-on-windows: con is the console\nuser: nobody\n", "con is the console"},
  };
  for (const Skip& skip : skips) {
    Case c = readOrFail(skip.body);
    EXPECT_EQ(whyCaseCannotHold(c, {"posix"}), "") << skip.body;
    EXPECT_EQ(whyCaseCannotHold(c, {"windows"}), skip.windows) << skip.body;
    EXPECT_EQ(whyCaseCannotHold(c, {"wine"}), skip.windows) << skip.body;
  }
  Case device = readOrFail("windows-only: nul is the device there\n");
  EXPECT_EQ(whyCaseCannotHold(device, {"posix"}), "Windows only: nul is the device there");
  EXPECT_EQ(whyCaseCannotHold(device, {"windows"}), "");
  EXPECT_EQ(whyCaseCannotHold(device, {"wine"}), "");
  Case wine = readOrFail("not-under-wine: the name comes as a path\n");
  EXPECT_EQ(whyCaseCannotHold(wine, {"windows"}), "");
  EXPECT_EQ(whyCaseCannotHold(wine, {"wine"}), "under Wine, the name comes as a path");
}

// What the programs are built with is met before their system: a case for Windows alone that
// needs pictures is left out of a POSIX build without them for the pictures.
TEST(SystemSkips, WhatTheProgramsAreBuiltWithOrWithoutIsLeftOutWithItsReason) {
  struct Skip {
    std::string_view body;
    std::string_view full;  // the reason for programs with pictures and packs
    std::string_view bare;  // for programs without either
  };
  const Skip skips[] = {
      {"", "", ""},
      {"needs: pictures\n", "", "they are built without pictures"},
      {"needs: packs\n", "", "they are built without ZIP packs"},
      {"needs: pictures packs\n", "", "they are built without pictures"},
      {"needs: no-pictures\n", "they draw pictures", ""},
      {"needs: no-packs\n", "they read ZIP packs", ""},
      {"needs: pictures\nwindows-only: nul\n", "Windows only: nul",
       "they are built without pictures"},
  };
  for (const Skip& skip : skips) {
    Case c = readOrFail(skip.body);
    EXPECT_EQ(whyCaseCannotHold(c, {"posix", true, true}), skip.full) << skip.body;
    EXPECT_EQ(whyCaseCannotHold(c, {"posix", false, false}), skip.bare) << skip.body;
  }
  Case packs = readOrFail("needs: no-packs\n");
  EXPECT_EQ(whyCaseCannotHold(packs, {"wine", true, false}), "");
  EXPECT_EQ(programFile("irtc", "posix"), "irtc");
  EXPECT_EQ(programFile("irtc", "windows"), "irtc.exe");
  EXPECT_EQ(programFile("irtc", "wine"), "irtc.exe");
}

TEST(SystemSkips, RunsNamingPosixDevicesAndDevFullAreLeftOut) {
  Case c;
  ASSERT_EQ(readCase("run: irtc /dev/stdin out.bin\nrun: irtc in.txt /proc/self/fd/1\n"
                     "run: irtc in.txt dev/null\nexit: 0\n",
                     kPrograms, c),
            "");
  EXPECT_EQ(whyRunCannotHold(c.runs[0], "windows"), "it names /dev/stdin, a device file of POSIX");
  EXPECT_EQ(whyRunCannotHold(c.runs[1], "wine"),
            "it names /proc/self/fd/1, a device file of POSIX");
  EXPECT_EQ(whyRunCannotHold(c.runs[2], "windows"), "");
  EXPECT_EQ(whyRunCannotHold(c.runs[0], "posix"), "");
  EXPECT_EQ(whyTargetCannotHold(StdoutTarget::kFull, "windows"), "Windows has no /dev/full");
  EXPECT_EQ(whyTargetCannotHold(StdoutTarget::kFull, "posix"), "");
  EXPECT_EQ(whyTargetCannotHold(StdoutTarget::kClosed, "wine"), "");
}

}  // namespace
}  // namespace irtl::e2e
