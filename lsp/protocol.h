// The JSON of the protocol: reading the parameters of a message without trusting any of them,
// and the shapes of positions and ranges.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/line_map.h"
#include "lsp/transport.h"

namespace irtl::lsp {

using Json = nlohmann::ordered_json;

enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,  // the request was understood, and cannot be done: the message says why
};

class JsonText;
// JSON text that is made as it is written: a result too large to be held, made twice (to count
// its bytes for the message's header, then to write them) and the same each time.
using MadeText = std::function<void(JsonText&)>;

// The answer to a request: a result, or an error with its code and message.
struct Reply {
  Json result;  // null unless set
  // The result made as it is written instead, for one too large to be built as a value first
  // (a list of a symbol a label); used when it is set.
  MadeText madeResult;
  int error = 0;
  std::string message;
};

inline Reply failure(int code, std::string message) {
  Reply reply;
  reply.error = code;
  reply.message = std::move(message);
  return reply;
}

// A member of an object, or nullptr when `value` is no object or lacks it.
const Json* member(const Json& value, std::string_view key);
// The string member `key`, or false.
bool stringMember(const Json& value, std::string_view key, std::string* out);
// An integer member from 0 to 2^31 - 1, or false.
bool countMember(const Json& value, std::string_view key, uint32_t* out);
// params.textDocument.uri
bool documentUri(const Json& params, std::string* uri);
// A {line, character} object.
bool readPosition(const Json& value, TextPosition* position);

Json positionJson(TextPosition position);
Json rangeJson(TextPosition start, TextPosition end);
// The range of the bytes from `start` to `end` of the text that `lines` maps.
Json rangeJson(const LineMap& lines, uint64_t start, uint64_t end);

// JSON text of `value` (bytes that are no UTF-8 replaced, never an error).
std::string dumped(const Json& value);
// The JSON text of `object`, which has members, opened for one more member `key` after them
// ({...,"key":), whose value and the closing brace are written after it.
std::string textBeforeMember(const Json& object, std::string_view key);

// JSON text written a member at a time, for messages too large to be built as values first:
// the bytes dumped() gives for the same value built whole, without the memory of the value. It
// is kept whole, or handed to a sink a piece at a time.
class JsonText {
 public:
  JsonText() = default;
  explicit JsonText(PieceSink* sink) : sink_(sink) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  // A member's name, before its value.
  void key(std::string_view name);
  // A value: an array's element, or the value of the member just named.
  void value(const Json& value);
  // The text kept, or the part not yet handed to the sink.
  std::string& text() { return text_; }
  // Hands what is left to the sink.
  void finish();

 private:
  void open(char bracket);
  void close(char bracket);
  void startValue();
  void handOn();

  PieceSink* sink_ = nullptr;
  std::string text_;
  std::vector<bool> started_;  // of each open array or object: whether it holds anything yet
  bool afterKey_ = false;
};

}  // namespace irtl::lsp
