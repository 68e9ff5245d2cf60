#include "platform/windows_ending.h"

#include <windows.h>

#include <cstddef>

namespace irtl::windows {

namespace {

// Made before main runs, so that holding it never has to make it.
struct EndingLock {
  EndingLock() { ::InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};
EndingLock lock;

// The steps, in the order they were given; they change only while the lock is held. The
// platform has two: removing temporary outputs, and giving the console its modes back.
constexpr size_t kMostSteps = 4;
EndingStep steps[kMostSteps] = {};
size_t stepCount = 0;
bool handling = false;

BOOL WINAPI undoAndEnd(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  // Taken for good: the program makes no change after this, and ends.
  ::EnterCriticalSection(&lock.section);
  undoHalfDone();
  // The next handler is the system's, which ends the program as the event would have.
  return FALSE;
}

}  // namespace

void undoHalfDone() {
  EndingHeld held;
  for (size_t i = 0; i < stepCount; ++i) steps[i]();
  stepCount = 0;
}

void onEndingEvents(EndingStep step) {
  EndingHeld held;
  if (!handling) handling = ::SetConsoleCtrlHandler(undoAndEnd, TRUE) != 0;
  for (size_t i = 0; i < stepCount; ++i) {
    if (steps[i] == step) return;
  }
  if (stepCount == kMostSteps) return;
  steps[stepCount++] = step;
}

EndingHeld::EndingHeld() {
  ::EnterCriticalSection(&lock.section);
}

EndingHeld::~EndingHeld() {
  ::LeaveCriticalSection(&lock.section);
}

}  // namespace irtl::windows
