// The Windows platform's console, environment, keyboard, clock and current directory. A console on
// the standard output or error shows what the tools write as a terminal does: its code page is
// UTF-8 and it takes escape sequences while the program runs, and it gets its settings back when
// the program ends, by Ctrl-C too. The key wait takes one key as it is pressed, not echoed; a timed
// wait takes one only until its deadline.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows_ending.h"
#include "platform/windows_errors.h"
#include "platform/windows_names.h"
#include "platform/windows_platform.h"

namespace irtl {

namespace {

// The console's settings from before the program changed them; what the ending handler gives
// back. Written only with the handler held.
struct ConsoleSettings {
  HANDLE output = nullptr;  // the console the standard output or error shows, if any
  DWORD outputMode = 0;
  UINT codePage = 0;
  HANDLE input = nullptr;  // the console input, while the key wait has it taking single keys
  DWORD inputMode = 0;
};
ConsoleSettings before;

void restoreConsole() {
  if (before.input != nullptr) ::SetConsoleMode(before.input, before.inputMode);
  if (before.output != nullptr) {
    ::SetConsoleMode(before.output, before.outputMode);
    ::SetConsoleOutputCP(before.codePage);
  }
}

bool isConsole(HANDLE handle, DWORD* mode) {
  return handle != nullptr && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, mode);
}

}  // namespace

WindowsPlatform::WindowsPlatform() {
  // Nothing of the tools uses the C library's streams; should anything, it writes bytes as
  // they stand too.
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
  for (Handle handle : {kStdoutHandle, kStderrHandle}) {
    HANDLE console = handles_.get(handle);
    DWORD mode = 0;
    if (!isConsole(console, &mode)) continue;
    windows::EndingHeld held;
    windows::onEndingEvents(restoreConsole);
    before.output = console;
    before.outputMode = mode;
    before.codePage = ::GetConsoleOutputCP();
    ::SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    ::SetConsoleOutputCP(CP_UTF8);
    break;
  }
}

WindowsPlatform::~WindowsPlatform() {
  windows::EndingHeld held;
  restoreConsole();
  before = {};
}

bool WindowsPlatform::isTerminal(Handle handle) {
  DWORD mode;
  return isConsole(handles_.get(handle), &mode);
}

bool WindowsPlatform::environmentVariable(std::string_view name, std::string& value) {
  std::wstring key;
  if (!windows::toWide(name, &key)) return false;
  std::wstring found(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD size =
        ::GetEnvironmentVariableW(key.c_str(), found.data(), static_cast<DWORD>(found.size()));
    if (size == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    if (size < found.size()) {
      found.resize(size);
      value = windows::toUtf8(found);
      return true;
    }
    found.resize(size);  // the size it needs, its NUL counted
  }
}

namespace {

// Microseconds on the performance counter, which only ever moves forward.
uint64_t monotonicNow() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
  uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
  // In two parts, so that the product never overflows.
  return ticks / perSecond * 1000000u + ticks % perSecond * 1000000u / perSecond;
}

// The milliseconds from now to `deadline`, rounded up so that a wait never ends before it; 0
// when it has come.
DWORD millisecondsUntil(uint64_t deadline) {
  uint64_t now = monotonicNow();
  if (now >= deadline) return 0;
  uint64_t left = (deadline - now + 999) / 1000;
  return static_cast<DWORD>(left < 60000 ? left : 60000);
}

void sleepUntil(uint64_t deadline) {
  for (DWORD left = millisecondsUntil(deadline); left != 0; left = millisecondsUntil(deadline)) {
    ::Sleep(left);
  }
}

// Waits until the console `input` holds a key that gives a character, or the clock reaches
// `deadline`; the other events it holds (keys let go, shifts alone, the mouse, the focus) are
// taken and dropped. False at the deadline, or when the console cannot be waited on.
bool keyBefore(HANDLE input, uint64_t deadline) {
  for (;;) {
    DWORD left = millisecondsUntil(deadline);
    if (left == 0) return false;
    DWORD waited = ::WaitForSingleObject(input, left);
    if (waited == WAIT_TIMEOUT) continue;
    if (waited != WAIT_OBJECT_0) {
      sleepUntil(deadline);
      return false;
    }
    INPUT_RECORD event;
    DWORD count = 0;
    if (!::PeekConsoleInputW(input, &event, 1, &count)) {
      sleepUntil(deadline);
      return false;
    }
    if (count == 0) continue;
    if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown &&
        event.Event.KeyEvent.uChar.UnicodeChar != 0) {
      return true;
    }
    ::ReadConsoleInputW(input, &event, 1, &count);
  }
}

}  // namespace

// One key from the console of the standard input, taken as it is pressed and not echoed; with
// `timed`, only until the clock reaches `deadline`. Not ok without a console (then a timed wait
// still waits out its time), or when the deadline came first.
KeyResult WindowsPlatform::takeKey(bool timed, uint64_t deadline) {
  HANDLE input = handles_.get(kStdinHandle);
  DWORD saved;
  if (!isConsole(input, &saved)) {
    if (timed) sleepUntil(deadline);
    return {};
  }
  // One key at a time, not echoed; Ctrl-C comes as its byte, so that the console is always
  // given its settings back; keys that send sequences (an arrow) send them as a terminal does.
  DWORD raw =
      saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  {
    windows::EndingHeld held;
    windows::onEndingEvents(restoreConsole);
    if (!::SetConsoleMode(input, raw | ENABLE_VIRTUAL_TERMINAL_INPUT) &&
        !::SetConsoleMode(input, raw)) {
      if (timed) sleepUntil(deadline);
      return {};
    }
    before.input = input;
    before.inputMode = saved;
  }
  wchar_t key[2] = {};
  DWORD got = 0;
  bool ready = !timed || keyBefore(input, deadline);
  bool read = ready && ::ReadConsoleW(input, key, 1, &got, nullptr) && got == 1;
  // The rest of a key that sends several characters (an arrow) is not another key.
  if (ready) ::FlushConsoleInputBuffer(input);
  {
    windows::EndingHeld held;
    ::SetConsoleMode(input, saved);
    before.input = nullptr;
  }
  if (!read) return {};
  std::string bytes = windows::toUtf8(std::wstring_view(key, 1));
  return {true, static_cast<uint8_t>(bytes[0])};
}

KeyResult WindowsPlatform::readKey() {
  return takeKey(false, 0);
}

uint64_t WindowsPlatform::monotonicMicroseconds() {
  return monotonicNow();
}

KeyResult WindowsPlatform::waitUntil(uint64_t deadline, bool forKey) {
  if (!forKey) {
    sleepUntil(deadline);
    return {};
  }
  return takeKey(true, deadline);
}

std::string WindowsPlatform::currentDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (size == 0) return {};
    if (size < path.size()) {
      path.resize(size);
      return windows::toUtf8(path);
    }
    path.resize(size);  // the size it needs, its NUL counted
  }
}

}  // namespace irtl
