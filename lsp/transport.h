// The frames of the protocol on a byte stream: a header of "Name: value" lines ending in CR LF,
// an empty line, and a body of Content-Length bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace irtl::lsp {

// A body longer than this is skipped unread (no editor sends a source of 64 MiB).
inline constexpr uint64_t kMaxBody = 64ull << 20;

enum class Frame : uint8_t {
  kMessage,   // `body` holds the next message
  kNoLength,  // a header without a usable Content-Length: its body cannot be found
  kTooLong,   // a body over kMaxBody, skipped
  kEnd,       // the input has ended (or cannot be read)
};

struct MessageReader {
  Platform* platform = nullptr;
  Handle handle = kStdinHandle;
  std::string buffer;  // read and not yet taken, from `taken` on
  size_t taken = 0;
  bool ended = false;
};

Frame readMessage(MessageReader& reader, std::string& body);

// Writes one message with its header; not done when it could not be written whole.
DoneResult writeMessage(Platform& platform, Handle handle, std::string_view body);

// Takes a message's body a piece at a time.
class PieceSink {
 public:
  virtual ~PieceSink() = default;
  virtual void take(std::string_view piece) = 0;
};

// The same for a body too large to be held: `give` hands it to its sink a piece at a time, and
// is called twice, to count the body's bytes for the header and then to write them, giving the
// same pieces each time. The bytes go out in blocks.
DoneResult writeMessage(Platform& platform, Handle handle,
                        const std::function<void(PieceSink&)>& give);

}  // namespace irtl::lsp
