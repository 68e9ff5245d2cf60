#include "lsp/transport.h"

#include <cstring>

namespace irtl::lsp {

namespace {

// A header line longer than this is no header of the protocol; it is dropped as it comes.
constexpr size_t kMaxHeaderLine = 8192;
constexpr size_t kReadSize = 65536;

// Reads more of the input; false at its end.
bool fill(MessageReader& reader) {
  if (reader.ended) return false;
  if (reader.taken != 0 && reader.taken * 2 >= reader.buffer.size()) {
    reader.buffer.erase(0, reader.taken);
    reader.taken = 0;
  }
  size_t old = reader.buffer.size();
  reader.buffer.resize(old + kReadSize);
  ReadResult got = reader.platform->read(
      reader.handle, reinterpret_cast<uint8_t*>(reader.buffer.data() + old), kReadSize);
  reader.buffer.resize(old + (got.failed ? 0 : got.count));
  if (got.failed || got.count == 0) reader.ended = true;
  return !reader.ended;
}

size_t available(const MessageReader& reader) {
  return reader.buffer.size() - reader.taken;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The length a Content-Length value gives, or false.
bool parseLength(std::string_view value, uint64_t* length) {
  value = trimmed(value);
  if (value.empty() || value.size() > 19) return false;
  uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  *length = n;
  return true;
}

// The header fields of one message, up to the empty line that ends them.
struct Header {
  bool anyLine = false;
  bool haveLength = false;
  bool bad = false;  // a line that is no field, a field given twice, an unusable length
  uint64_t length = 0;
};

void takeHeaderLine(Header& header, std::string_view line) {
  header.anyLine = true;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    header.bad = true;
    return;
  }
  if (!equalIgnoringCase(trimmed(line.substr(0, colon)), "content-length")) return;
  uint64_t length = 0;
  if (header.haveLength || !parseLength(line.substr(colon + 1), &length)) header.bad = true;
  header.haveLength = true;
  header.length = length;
}

// Drops `count` bytes of the input, reading them as they come.
void skipBytes(MessageReader& reader, uint64_t count) {
  while (count != 0) {
    if (available(reader) == 0 && !fill(reader)) return;
    uint64_t part = std::min<uint64_t>(count, available(reader));
    reader.taken += static_cast<size_t>(part);
    count -= part;
  }
}

}  // namespace

Frame readMessage(MessageReader& reader, std::string& body) {
  Header header;
  bool dropping = false;  // inside a header line that has grown too long
  while (true) {
    const char* start = reader.buffer.data() + reader.taken;
    const void* found = std::memchr(start, '\n', available(reader));
    if (found == nullptr) {
      if (available(reader) > kMaxHeaderLine) {
        reader.taken = reader.buffer.size();
        dropping = true;
        header.bad = true;
        header.anyLine = true;
      }
      if (!fill(reader)) return Frame::kEnd;
      continue;
    }
    size_t end = static_cast<size_t>(static_cast<const char*>(found) - start);
    std::string_view line(start, end);
    reader.taken += end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (dropping) {
      dropping = false;
      continue;
    }
    if (!line.empty()) {
      if (line.size() > kMaxHeaderLine) {
        header.bad = header.anyLine = true;
      } else {
        takeHeaderLine(header, line);
      }
      continue;
    }
    if (!header.anyLine) continue;  // an empty line between messages
    break;
  }
  if (header.bad || !header.haveLength) return Frame::kNoLength;
  if (header.length > kMaxBody) {
    skipBytes(reader, header.length);
    return reader.ended && available(reader) == 0 ? Frame::kEnd : Frame::kTooLong;
  }
  while (available(reader) < header.length) {
    if (!fill(reader)) return Frame::kEnd;
  }
  body.assign(reader.buffer, reader.taken, static_cast<size_t>(header.length));
  reader.taken += static_cast<size_t>(header.length);
  // A large message leaves no copy behind in the buffer, which grew to hold it.
  if (reader.buffer.capacity() > 4 * kReadSize) {
    std::string rest(reader.buffer, reader.taken);
    reader.buffer.swap(rest);
    reader.taken = 0;
  }
  return Frame::kMessage;
}

DoneResult writeMessage(Platform& platform, Handle handle, std::string_view body) {
  return writeMessage(platform, handle, [body](PieceSink& sink) { sink.take(body); });
}

namespace {

class CountingSink final : public PieceSink {
 public:
  void take(std::string_view piece) override { size += piece.size(); }
  uint64_t size = 0;
};

// Writes what it takes in blocks; a message of up to a block goes out in one write.
class WritingSink final : public PieceSink {
 public:
  static constexpr size_t kBlock = 65536;

  WritingSink(Platform& platform, Handle handle) : platform_(platform), handle_(handle) {}

  void take(std::string_view piece) override {
    if (!done) return;
    if (buffer.size() + piece.size() <= kBlock) {
      buffer.append(piece);
      return;
    }
    flush();
    if (piece.size() < kBlock) {
      buffer.append(piece);
    } else {
      put(piece);
    }
  }
  void flush() {
    if (!buffer.empty()) put(buffer);
    buffer.clear();
  }

  std::string buffer;
  bool done = true;
  Reason reason = kNoReason;

 private:
  void put(std::string_view bytes) {
    if (!done) return;
    WriteResult wrote = writeFully(platform_, handle_,
                                   reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (wrote.failed || wrote.count != bytes.size()) {
      done = false;
      reason = wrote.reason;
    }
  }

  Platform& platform_;
  Handle handle_;
};

}  // namespace

DoneResult writeMessage(Platform& platform, Handle handle,
                        const std::function<void(PieceSink&)>& give) {
  CountingSink count;
  give(count);
  WritingSink writer(platform, handle);
  writer.buffer = "Content-Length: " + std::to_string(count.size) + "\r\n\r\n";
  give(writer);
  writer.flush();
  return {writer.done, writer.reason};
}

}  // namespace irtl::lsp
