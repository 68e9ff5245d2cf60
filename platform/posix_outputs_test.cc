// The real platform's outputs, on the real file system: the old file stays until the output is
// committed, a new one takes its permission bits (or the umask's), links are followed, and
// nothing is left behind when the run fails, is ended by a signal, or cannot put its output in
// place.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/posix_platform.h"
#include "platform/scratch_directory_for_test.h"

namespace irtl {
namespace {

class PosixOutputTest : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  void makeFile(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
  }
  std::string contents(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  mode_t modeOf(const std::string& name) const {
    struct stat info;
    return stat(path(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  // Every name in the directory.
  std::set<std::string> names() const {
    std::set<std::string> found;
    if (DIR* dir = opendir(dir_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") found.insert(name);
      }
      closedir(dir);
    }
    return found;
  }
  Handle create(const std::string& name) {
    OpenResult created =
        platform_.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    EXPECT_TRUE(created.ok()) << name;
    return created.handle;
  }
  void write(Handle handle, const std::string& bytes) {
    WriteResult result =
        platform_.write(handle, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(result.count, bytes.size());
    EXPECT_FALSE(result.failed);
  }
  bool names(Handle handle, const std::string& name) {
    return platform_.namesOpenFile(handle, reinterpret_cast<const uint8_t*>(name.data()),
                                   name.size());
  }

  test::ScratchDirectory scratch_;
  PosixPlatform platform_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(PosixOutputTest, TheOldFileStaysUntilTheOutputIsCommitted) {
  makeFile("out.bin", "old", 0604);
  Handle output = create(path("out.bin"));
  write(output, "new bytes");
  EXPECT_EQ(contents("out.bin"), "old");
  ASSERT_EQ(names().size(), 2u) << "the temporary file stands beside the output";
  // The output is the old file it replaces and the temporary file it writes.
  EXPECT_TRUE(names(output, path("out.bin")));
  for (const std::string& name : names()) {
    if (name != "out.bin") {
      EXPECT_TRUE(names(output, path(name))) << name;
    }
  }
  makeFile("other", "x");
  EXPECT_FALSE(names(output, path("other")));

  EXPECT_TRUE(platform_.commitOutput(output));
  EXPECT_EQ(contents("out.bin"), "new bytes");
  EXPECT_EQ(modeOf("out.bin"), 0604u) << "the permission bits of the old file";
  EXPECT_EQ(names(), (std::set<std::string>{"out.bin", "other"}));
}

TEST_F(PosixOutputTest, ANewFileGetsTheModeTheUmaskLeaves) {
  mode_t old = umask(027);
  Handle output = create(path("new.bin"));
  umask(old);
  write(output, "x");
  EXPECT_TRUE(platform_.commitOutput(output));
  EXPECT_EQ(modeOf("new.bin"), 0640u);
}

TEST_F(PosixOutputTest, ALinkIsFollowedAndStays) {
  makeFile("target.bin", "old", 0600);
  ASSERT_EQ(symlink("target.bin", path("link.bin").c_str()), 0);
  ASSERT_EQ(symlink("missing.bin", path("dangling.bin").c_str()), 0);
  Handle output = create(path("link.bin"));
  write(output, "through the link");
  EXPECT_TRUE(platform_.commitOutput(output));
  output = create(path("dangling.bin"));
  write(output, "new target");
  EXPECT_TRUE(platform_.commitOutput(output));

  struct stat info;
  ASSERT_EQ(lstat(path("link.bin").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents("target.bin"), "through the link");
  EXPECT_EQ(modeOf("target.bin"), 0600u);
  EXPECT_EQ(contents("missing.bin"), "new target");
  EXPECT_EQ(names().size(), 4u);
}

TEST_F(PosixOutputTest, AnOutputNotCommittedLeavesTheOldFile) {
  makeFile("out.bin", "old");
  Handle closed = create(path("out.bin"));
  write(closed, "half");
  platform_.close(closed);
  Handle open = create(path("new.bin"));
  write(open, "half");
  EXPECT_EQ(contents("out.bin"), "old");
  platform_.discardOutputs();
  EXPECT_EQ(contents("out.bin"), "old");
  EXPECT_EQ(names(), (std::set<std::string>{"out.bin"}));
}

// Many outputs of one run wait closed and take their places together, or are dropped.
TEST_F(PosixOutputTest, OutputsWaitClosedUntilTheyAreFinished) {
  makeFile("kept.bin", "old kept");
  makeFile("page-1.bin", "old 1");
  std::vector<uint64_t> waiting;
  for (int page = 1; page <= 40; ++page) {
    Handle output = create(path("page-" + std::to_string(page) + ".bin"));
    write(output, "page " + std::to_string(page));
    waiting.push_back(platform_.closeWaitingOutput(output).waiting);
    ASSERT_NE(waiting.back(), 0u);
    EXPECT_EQ(fcntl(output, F_GETFD), -1) << "a waiting output holds no descriptor";
  }
  Handle dropped = create(path("kept.bin"));
  write(dropped, "never in place");
  uint64_t droppedWaiting = platform_.closeWaitingOutput(dropped).waiting;
  EXPECT_EQ(contents("page-1.bin"), "old 1");
  EXPECT_EQ(names().size(), 2u + 41u) << "each waits in its temporary file";

  EXPECT_FALSE(platform_.finishWaitingOutput(droppedWaiting, false));
  for (uint64_t output : waiting) EXPECT_TRUE(platform_.finishWaitingOutput(output, true));
  EXPECT_EQ(contents("kept.bin"), "old kept");
  EXPECT_EQ(contents("page-1.bin"), "page 1");
  EXPECT_EQ(contents("page-40.bin"), "page 40");
  EXPECT_EQ(names().size(), 41u) << "no temporary file is left";

  Handle device = create("/dev/null");
  uint64_t direct = platform_.closeWaitingOutput(device).waiting;
  EXPECT_TRUE(platform_.finishWaitingOutput(direct, true)) << "written where it stands";
}

TEST_F(PosixOutputTest, AnOutputThatCannotTakeItsPlaceLeavesNothingBehind) {
  makeFile("out.bin", "old");
  Handle output = create(path("out.bin"));
  write(output, "new");
  // The name now holds a directory with a file in it, which no rename can replace.
  ASSERT_EQ(unlink(path("out.bin").c_str()), 0);
  ASSERT_EQ(mkdir(path("out.bin").c_str(), 0755), 0);
  makeFile("out.bin/inside", "x");
  DoneResult committed = platform_.commitOutput(output);
  EXPECT_FALSE(committed.done);
  EXPECT_EQ(committed.reason, EISDIR) << "the rename's reason";
  EXPECT_EQ(names(), (std::set<std::string>{"out.bin"}));
}

TEST_F(PosixOutputTest, WhatIsNoRegularFileIsWrittenDirectly) {
  ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);
  const std::string dir = path("dir");
  EXPECT_FALSE(
      platform_.createOutput(reinterpret_cast<const uint8_t*>(dir.data()), dir.size()).ok());
  Handle device = create("/dev/null");
  write(device, "gone");
  EXPECT_TRUE(platform_.commitOutput(device));
  EXPECT_EQ(names(), (std::set<std::string>{"dir"}));
}

// A temporary file is read by nobody before it takes its name's place; a device is written
// where it stands, and whoever reads it sees each write.
TEST_F(PosixOutputTest, OnlyATemporaryFileHasItsWritesUnseen) {
  makeFile("old.bin", "old");
  for (const std::string& name : {path("old.bin"), path("new.bin"), std::string("/dev/null")}) {
    OpenResult created =
        platform_.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    ASSERT_TRUE(created.ok()) << name;
    EXPECT_EQ(created.writesUnseen, name != "/dev/null") << name;
    platform_.close(created.handle);
  }
  platform_.discardOutputs();
}

TEST_F(PosixOutputTest, AWriteIsOneSystemWriteAndALimitIsAFullMedium) {
  Handle output = create(path("out.bin"));
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit limit = {1500, old.rlim_max};
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string block(1024, 'x');
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  WriteResult first = platform_.write(output, bytes, block.size());
  WriteResult second = platform_.write(output, bytes, block.size());
  WriteResult third = platform_.write(output, bytes, block.size());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(first.count, 1024u);
  EXPECT_EQ(second.count, 476u) << "the write reaching the limit takes what fits";
  EXPECT_FALSE(second.failed);
  EXPECT_EQ(third.count, 0u) << "past the limit the medium is full";
  EXPECT_FALSE(third.failed);
  EXPECT_EQ(third.reason, EFBIG);
  platform_.close(output);
}

// A signal that ends the program removes the temporary file; the program still ends by it.
TEST_F(PosixOutputTest, ASignalThatEndsTheProgramRemovesTheTemporaryFile) {
  makeFile("out.bin", "old");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As a program started in the foreground, where these signals end it.
      struct sigaction current;
      if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
        ::signal(signal, SIG_DFL);
      }
      PosixPlatform platform;
      std::string name = path("out.bin");
      OpenResult created =
          platform.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
      platform.write(created.handle, reinterpret_cast<const uint8_t*>("new"), 3);
      // Outputs waiting closed go too, however many there are.
      for (int page = 2; page <= 20; ++page) {
        std::string pageName = path("out-" + std::to_string(page) + ".bin");
        OpenResult made = platform.createOutput(reinterpret_cast<const uint8_t*>(pageName.data()),
                                                pageName.size());
        if (!made.ok() || platform.closeWaitingOutput(made.handle).waiting == 0) _exit(1);
      }
      raise(signal);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ(contents("out.bin"), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"out.bin"}));
  }
}

TEST_F(PosixOutputTest, AnIgnoredSignalStaysIgnored) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);  // as under nohup
    PosixPlatform platform;
    std::string name = path("out.bin");
    OpenResult created =
        platform.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    raise(SIGHUP);
    _exit(created.ok() && platform.commitOutput(created.handle) ? 7 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  EXPECT_EQ(names(), (std::set<std::string>{"out.bin"}));
}

}  // namespace
}  // namespace irtl
