// --baud: the terminal view written as a modem of that many bits a second carries it, ten bits
// a byte. The bytes are those written without it; only their times change. In a terminal a key
// ends the pacing until the next pause, and q stops the view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/forwarding_platform.h"
#include "platform/platform.h"

namespace irtl::viewer {

// A platform in front of the real one for the output sink of the terminal view: each write
// goes out a stretch at a time (a thirtieth of a second's worth), each stretch when the modem
// would have carried its last byte.
class PacedOutput final : public ForwardingPlatform {
 public:
  // `keys`: a person at the terminal may press a key while the output is paced.
  PacedOutput(Platform& real, uint32_t baud, bool keys);

  WriteResult write(Handle handle, const uint8_t* data, size_t size) override;

  // A pause has been waited at: what follows is paced again.
  void pauseReached() { skipping_ = false; }
  // q (or Ctrl-C, Ctrl-D) was pressed: the rest of the line in hand was written at once, and
  // nothing more has been since.
  bool stopped() const { return stopped_; }

 private:
  // Waits until the modem has carried `count` more bytes, or a key ends the wait.
  void waitForStretch(size_t count);

  uint32_t baud_;
  bool keys_;
  size_t stretch_;         // bytes in a thirtieth of a second, 1 at least
  uint64_t lineFree_ = 0;  // when the modem has carried every byte so far (microseconds)
  uint64_t carried_ = 0;   // the remainder of lineFree_ in millionths of a bit time
  bool skipping_ = false;  // a key was pressed: no pacing until the next pause
  bool stopped_ = false;
  bool lineEnded_ = false;  // since the stop
};

// Keys that stop the paging: q, Ctrl-C, Ctrl-D.
bool stopsPaging(uint8_t key);

}  // namespace irtl::viewer
