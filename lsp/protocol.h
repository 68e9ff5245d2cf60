// The JSON of the protocol: reading the parameters of a message without trusting any of them,
// and the shapes of positions and ranges.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/line_map.h"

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

// The answer to a request: a result, or an error with its code and message.
struct Reply {
  Json result;  // null unless set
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

// JSON text of `value` (bytes that are no UTF-8 replaced, never an error).
std::string dumped(const Json& value);

}  // namespace irtl::lsp
