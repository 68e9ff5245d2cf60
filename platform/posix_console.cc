// The real platform's terminal, environment, keyboard, clock, shared libraries, file watches,
// calendar and current directory.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/posix_ending_signals.h"
#include "platform/posix_files.h"
#include "platform/posix_platform.h"

namespace irtl {

bool PosixPlatform::isTerminal(Handle handle) {
  return ::isatty(handle) == 1;
}

bool PosixPlatform::environmentVariable(std::string_view name, std::string& value) {
  std::string key(name);
  const char* found = std::getenv(key.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

namespace {

// The terminal's settings from before a key wait, while the wait has it taking single keys.
termios settingsBeforeWait;
volatile sig_atomic_t waitingForKey = 0;

// An ending signal during the wait gives the terminal its settings back.
void restoreTerminal() {
  if (waitingForKey != 0) ::tcsetattr(kStdinHandle, TCSANOW, &settingsBeforeWait);
}

// Sets the terminal to `settings`, with the ending signals held, and notes whether the wait is
// on; false when the terminal refuses.
bool setTerminal(const termios& settings, bool waiting) {
  posix::EndingSignalsHeld held;
  if (waiting) posix::onEndingSignals(restoreTerminal);
  bool set = ::tcsetattr(kStdinHandle, TCSANOW, &settings) == 0;
  waitingForKey = waiting && set ? 1 : 0;
  return set;
}

// Microseconds on the monotonic clock.
uint64_t monotonicNow() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Sleeps until the monotonic clock reaches `deadline` (microseconds).
void sleepUntil(uint64_t deadline) {
  timespec until;
  until.tv_sec = static_cast<time_t>(deadline / 1000000u);
  until.tv_nsec = static_cast<long>(deadline % 1000000u) * 1000;
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// One key from the terminal of the standard input, taken as it is pressed and not echoed; with
// `timed`, only until the monotonic clock reaches `deadline`. Not ok without a terminal (then a
// timed wait still waits out its time), at the input's end, or when the deadline came first.
KeyResult takeKey(bool timed, uint64_t deadline) {
  termios saved;
  if (::tcgetattr(kStdinHandle, &saved) != 0) {
    if (timed) sleepUntil(deadline);
    return {};
  }
  // One key at a time, not echoed; Ctrl-C comes as its byte, so that the terminal is always
  // given its settings back.
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  settingsBeforeWait = saved;
  if (!setTerminal(raw, true)) {
    if (timed) sleepUntil(deadline);
    return {};
  }
  bool ready = true;
  if (timed) {
    pollfd input = {kStdinHandle, POLLIN, 0};
    for (;;) {
      uint64_t now = monotonicNow();
      if (now >= deadline) {
        ready = false;
        break;
      }
      // Rounded up, so that the wait never ends before its deadline.
      uint64_t left = (deadline - now + 999) / 1000;
      int polled = ::poll(&input, 1, static_cast<int>(left < 60000 ? left : 60000));
      if (polled > 0) break;
      if (polled < 0 && errno != EINTR) {
        ready = false;
        sleepUntil(deadline);
        break;
      }
    }
  }
  uint8_t key = 0;
  ssize_t got = 0;
  if (ready) {
    do {
      got = ::read(kStdinHandle, &key, 1);
    } while (got < 0 && errno == EINTR);
    // The rest of a key that sends several bytes (an arrow) is not another key.
    ::tcflush(kStdinHandle, TCIFLUSH);
  }
  setTerminal(saved, false);
  if (got != 1) return {};
  return {true, key};
}

}  // namespace

KeyResult PosixPlatform::readKey() {
  return takeKey(false, 0);
}

uint64_t PosixPlatform::monotonicMicroseconds() {
  return monotonicNow();
}

KeyResult PosixPlatform::waitUntil(uint64_t deadline, bool forKey) {
  if (!forKey) {
    sleepUntil(deadline);
    return {};
  }
  return takeKey(true, deadline);
}

void* PosixPlatform::librarySymbol(const char* library, const char* symbol) {
  Library* found = nullptr;
  for (Library& loaded : libraries_) {
    if (loaded.name == library) found = &loaded;
  }
  if (found == nullptr) {
    libraries_.push_back(Library{library, ::dlopen(library, RTLD_NOW | RTLD_LOCAL)});
    found = &libraries_.back();
  }
  return found->handle == nullptr ? nullptr : ::dlsym(found->handle, symbol);
}

DoneResult PosixPlatform::watchFile(const uint8_t* name, size_t length) {
  std::string path;
  if (!posix::toPath(name, length, &path)) return {false, ENOENT};
  Reason failure = watch_.add(path);
  return {failure == kNoReason, failure};
}

WatchResult PosixPlatform::waitForChange() {
  return watch_.wait();
}

uint32_t PosixPlatform::today() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 +
                               local.tm_mday);
}

std::string PosixPlatform::currentDirectory() {
  // The shell's name for it, where that still names it: the path the person sees, through the
  // links they went by, rather than the one without them.
  const char* shown = std::getenv("PWD");
  struct stat there;
  struct stat here;
  if (shown != nullptr && shown[0] == '/' && ::stat(shown, &there) == 0 &&
      ::stat(".", &here) == 0 && there.st_dev == here.st_dev && there.st_ino == here.st_ino) {
    return shown;
  }
  std::string path(256, '\0');
  for (;;) {
    if (::getcwd(path.data(), path.size()) != nullptr) {
      path.resize(path.find('\0'));
      return path;
    }
    if (errno != ERANGE || path.size() >= (size_t{1} << 20)) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace irtl
