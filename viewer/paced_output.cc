#include "viewer/paced_output.h"

#include <algorithm>
#include <cstring>

namespace irtl::viewer {

namespace {

constexpr uint64_t kBitsPerByte = 10;  // a start bit, eight data bits and a stop bit
constexpr uint64_t kMicrosecondsPerSecond = 1000000;
constexpr uint32_t kStretchesPerSecond = 30;

}  // namespace

bool stopsPaging(uint8_t key) {
  return key == 'q' || key == 'Q' || key == 0x03 || key == 0x04;
}

PacedOutput::PacedOutput(Platform& real, uint32_t baud, bool keys)
    : ForwardingPlatform(real),
      baud_(baud),
      keys_(keys),
      stretch_(std::max<size_t>(1, baud / (kBitsPerByte * kStretchesPerSecond))) {}

void PacedOutput::waitForStretch(size_t count) {
  uint64_t now = real().monotonicMicroseconds();
  // An idle line starts again from now; the time of the bytes is kept exactly, the parts of a
  // microsecond carried on from one stretch to the next.
  if (lineFree_ < now) {
    lineFree_ = now;
    carried_ = 0;
  }
  carried_ += count * kBitsPerByte * kMicrosecondsPerSecond;
  lineFree_ += carried_ / baud_;
  carried_ %= baud_;
  KeyResult key = real().waitUntil(lineFree_, keys_);
  if (!key.ok) return;
  // The stretch in hand goes out as the key is pressed, and the line is free from then on.
  lineFree_ = real().monotonicMicroseconds();
  carried_ = 0;
  if (stopsPaging(key.key)) {
    stopped_ = true;
  } else {
    skipping_ = true;
  }
}

WriteResult PacedOutput::write(Handle handle, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    size_t count = size - done;
    if (stopped_) {
      // The line in hand is ended, so that the terminal is left at a row's end with its colours
      // reset; the rest is taken and dropped.
      if (lineEnded_) break;
      const void* end = std::memchr(data + done, '\n', count);
      if (end != nullptr) {
        count = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + done)) + 1;
        lineEnded_ = true;
      }
    } else if (!skipping_) {
      count = std::min(stretch_, count);
      waitForStretch(count);
      if (stopped_) continue;
    }
    WriteResult part = writeFully(real(), handle, data + done, count);
    done += part.count;
    if (part.failed || part.count < count) return {done, part.failed, part.reason};
  }
  return {size, false, kNoReason};
}

}  // namespace irtl::viewer
