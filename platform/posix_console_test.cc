// The real platform's key wait at a pseudo-terminal: one key taken as it is pressed, and the
// terminal's settings given back however the wait ends, by a key or by a signal that ends the
// program (which also removes the temporary output that the program was writing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/posix_platform.h"
#include "platform/scratch_directory_for_test.h"

namespace irtl {
namespace {

constexpr tcflag_t kLineSettings = ICANON | ECHO | ISIG;

class PosixKeyWait : public testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    terminal_ = ::ptsname(master_);
    // The test's own end of the terminal, to read its settings and to keep them while no one
    // else has it open.
    slave_ = ::open(terminal_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(lineSettings(), kLineSettings) << "a new terminal takes lines and echoes";
  }
  void TearDown() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  tcflag_t lineSettings() const {
    termios settings;
    if (::tcgetattr(slave_, &settings) != 0) return 0;
    return settings.c_lflag & kLineSettings;
  }

  // A child with the terminal as its standard input, that starts an output in the scratch
  // directory and then waits for a key; it exits with the key's byte.
  void startWaiting() {
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ != 0) return;
    ::setsid();
    int terminal = ::open(terminal_.c_str(), O_RDWR);
    if (terminal < 0 || ::dup2(terminal, kStdinHandle) < 0) ::_exit(100);
    rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    PosixPlatform platform;
    std::string output = scratch_.path("out.txt");
    OpenResult created =
        platform.createOutput(reinterpret_cast<const uint8_t*>(output.data()), output.size());
    if (!created.ok() ||
        platform.write(created.handle, reinterpret_cast<const uint8_t*>("x"), 1).count != 1) {
      ::_exit(101);
    }
    KeyResult key = platform.readKey();
    ::_exit(key.ok ? key.key : 102);
  }

  // Until the child's wait has the terminal taking single keys.
  bool waitUntilSingleKeys() const {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (lineSettings() == 0) return true;
      ::usleep(10000);
    }
    return false;
  }

  int endOfChild() {
    int status = 0;
    EXPECT_EQ(::waitpid(child_, &status, 0), child_);
    child_ = -1;
    return status;
  }

  size_t filesLeft() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
      (void)entry;
      ++count;
    }
    return count;
  }

  test::ScratchDirectory scratch_;
  int master_ = -1;
  int slave_ = -1;
  std::string terminal_;
  pid_t child_ = -1;
};

TEST_F(PosixKeyWait, AKeyIsTakenAsItIsPressed) {
  startWaiting();
  ASSERT_TRUE(waitUntilSingleKeys());
  ASSERT_EQ(::write(master_, "q", 1), 1);
  int status = endOfChild();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'q');
  EXPECT_EQ(lineSettings(), kLineSettings);
}

TEST_F(PosixKeyWait, ATimedWaitEndsAtItsDeadlineOrAtAKey) {
  child_ = ::fork();
  ASSERT_GE(child_, 0);
  if (child_ == 0) {
    ::setsid();
    int terminal = ::open(terminal_.c_str(), O_RDWR);
    if (terminal < 0 || ::dup2(terminal, kStdinHandle) < 0) ::_exit(100);
    PosixPlatform platform;
    // A key well before a far deadline ends the wait.
    uint64_t start = platform.monotonicMicroseconds();
    KeyResult key = platform.waitUntil(start + 60000000, true);
    if (platform.monotonicMicroseconds() >= start + 60000000) ::_exit(101);
    // Without a key: not before the deadline.
    uint64_t next = platform.monotonicMicroseconds();
    if (platform.waitUntil(next + 20000, true).ok) ::_exit(102);
    if (platform.monotonicMicroseconds() < next + 20000) ::_exit(103);
    // A deadline long past: at once.
    if (platform.waitUntil(start, true).ok) ::_exit(104);
    ::_exit(key.ok ? key.key : 105);
  }
  ASSERT_TRUE(waitUntilSingleKeys());
  ASSERT_EQ(::write(master_, "k", 1), 1);
  int status = endOfChild();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'k');
  EXPECT_EQ(lineSettings(), kLineSettings);
}

TEST(PosixClock, SleepsUntilItsDeadlineWithoutATerminal) {
  PosixPlatform platform;
  uint64_t start = platform.monotonicMicroseconds();
  EXPECT_FALSE(platform.waitUntil(start + 5000, false).ok);
  EXPECT_GE(platform.monotonicMicroseconds(), start + 5000);
}

TEST_F(PosixKeyWait, ASignalThatEndsTheProgramGivesTheTerminalBack) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    startWaiting();
    ASSERT_TRUE(waitUntilSingleKeys());
    EXPECT_EQ(filesLeft(), 1u) << "the temporary output";
    ASSERT_EQ(::kill(child_, signal), 0);
    int status = endOfChild();
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, as without a handler";
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(lineSettings(), kLineSettings);
    EXPECT_EQ(filesLeft(), 0u) << "the same signal removed the temporary output";
  }
}

}  // namespace
}  // namespace irtl
