// Ctrl-C, Ctrl-Break and the closing of the console window end a program on Windows as the
// ending signals do on POSIX. What a run has left half done when one comes (a temporary output
// not yet in place, the console switched to single keys) is undone by one handler, which then
// lets the system end the program as it would have ended it (exit code 0xC000013A). The
// handler runs on a thread of its own while the program goes on: it waits for a change the
// program is making to be whole (EndingHeld), and holds every change after it off.
#pragma once

namespace irtl::windows {

// A step of the handler.
using EndingStep = void (*)();

// Makes the console's ending events take `step` (once, however often it is given) before they
// end the program. Ctrl-C that the program was started to ignore stays ignored.
void onEndingEvents(EndingStep step);

// What the handler does before the system ends the program: every step given, once, with the
// handler held. (The tests call it too: Wine sends no console events to a program without a
// console.)
void undoHalfDone();

// Keeps the ending handler waiting while in scope, so that it never sees a change half made.
class EndingHeld {
 public:
  EndingHeld();
  ~EndingHeld();
  EndingHeld(const EndingHeld&) = delete;
  EndingHeld& operator=(const EndingHeld&) = delete;
};

}  // namespace irtl::windows
