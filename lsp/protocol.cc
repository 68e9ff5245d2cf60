#include "lsp/protocol.h"

namespace irtl::lsp {

const Json* member(const Json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

bool stringMember(const Json& value, std::string_view key, std::string* out) {
  const Json* found = member(value, key);
  if (found == nullptr || !found->is_string()) return false;
  *out = found->get_ref<const std::string&>();
  return true;
}

bool countMember(const Json& value, std::string_view key, uint32_t* out) {
  const Json* found = member(value, key);
  if (found == nullptr) return false;
  if (found->is_number_unsigned()) {
    auto n = found->get<uint64_t>();
    if (n > INT32_MAX) return false;
    *out = static_cast<uint32_t>(n);
    return true;
  }
  if (found->is_number_integer()) {
    auto n = found->get<int64_t>();
    if (n < 0 || n > INT32_MAX) return false;
    *out = static_cast<uint32_t>(n);
    return true;
  }
  return false;
}

bool documentUri(const Json& params, std::string* uri) {
  const Json* document = member(params, "textDocument");
  return document != nullptr && stringMember(*document, "uri", uri);
}

bool readPosition(const Json& value, TextPosition* position) {
  return countMember(value, "line", &position->line) &&
         countMember(value, "character", &position->character);
}

Json positionJson(TextPosition position) {
  Json json = Json::object();
  json["line"] = position.line;
  json["character"] = position.character;
  return json;
}

Json rangeJson(TextPosition start, TextPosition end) {
  Json json = Json::object();
  json["start"] = positionJson(start);
  json["end"] = positionJson(end);
  return json;
}

Json rangeJson(const LineMap& lines, uint64_t start, uint64_t end) {
  return rangeJson(lines.positionOf(start), lines.positionOf(end));
}

std::string dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string textBeforeMember(const Json& object, std::string_view key) {
  std::string text = dumped(object);
  text.back() = ',';
  text.append("\"").append(key).append("\":");
  return text;
}

void JsonText::startValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!started_.empty()) {
    if (started_.back()) text_.push_back(',');
    started_.back() = true;
  }
}

void JsonText::open(char bracket) {
  startValue();
  text_.push_back(bracket);
  started_.push_back(false);
}

void JsonText::close(char bracket) {
  text_.push_back(bracket);
  started_.pop_back();
}

void JsonText::key(std::string_view name) {
  startValue();
  text_.append(dumped(Json(name)));
  text_.push_back(':');
  afterKey_ = true;
}

void JsonText::value(const Json& value) {
  startValue();
  text_.append(dumped(value));
  handOn();
}

void JsonText::handOn() {
  constexpr size_t kPiece = 16384;
  if (sink_ != nullptr && text_.size() >= kPiece) finish();
}

void JsonText::finish() {
  if (sink_ == nullptr) return;
  sink_->take(text_);
  text_.clear();
}

}  // namespace irtl::lsp
