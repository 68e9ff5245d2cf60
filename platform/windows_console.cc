// The Windows platform's console, environment, keyboard and current directory. A console on the
// standard output or error shows what the tools write as a terminal does: its code page is UTF-8
// and it takes escape sequences while the program runs, and it gets its settings back when the
// program ends, by Ctrl-C too. The key wait takes one key as it is pressed, not echoed.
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

KeyResult WindowsPlatform::readKey() {
  HANDLE input = handles_.get(kStdinHandle);
  DWORD saved;
  if (!isConsole(input, &saved)) return {};
  // One key at a time, not echoed; Ctrl-C comes as its byte, so that the console is always
  // given its settings back; keys that send sequences (an arrow) send them as a terminal does.
  DWORD raw =
      saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  {
    windows::EndingHeld held;
    windows::onEndingEvents(restoreConsole);
    if (!::SetConsoleMode(input, raw | ENABLE_VIRTUAL_TERMINAL_INPUT) &&
        !::SetConsoleMode(input, raw)) {
      return {};
    }
    before.input = input;
    before.inputMode = saved;
  }
  wchar_t key[2] = {};
  DWORD got = 0;
  bool read = ::ReadConsoleW(input, key, 1, &got, nullptr) && got == 1;
  // The rest of a key that sends several characters (an arrow) is not another key.
  ::FlushConsoleInputBuffer(input);
  {
    windows::EndingHeld held;
    ::SetConsoleMode(input, saved);
    before.input = nullptr;
  }
  if (!read) return {};
  std::string bytes = windows::toUtf8(std::wstring_view(key, 1));
  return {true, static_cast<uint8_t>(bytes[0])};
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
