// The real platform's terminal, environment, keyboard, shared libraries, file watches,
// calendar and current directory.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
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

}  // namespace

KeyResult PosixPlatform::readKey() {
  termios saved;
  if (::tcgetattr(kStdinHandle, &saved) != 0) return {};
  // One key at a time, not echoed; Ctrl-C comes as its byte, so that the terminal is always
  // given its settings back.
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  settingsBeforeWait = saved;
  if (!setTerminal(raw, true)) return {};
  uint8_t key = 0;
  ssize_t got;
  do {
    got = ::read(kStdinHandle, &key, 1);
  } while (got < 0 && errno == EINTR);
  // The rest of a key that sends several bytes (an arrow) is not another key.
  ::tcflush(kStdinHandle, TCIFLUSH);
  setTerminal(saved, false);
  if (got != 1) return {};
  return {true, key};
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
