#include "lsp/source_tokens.h"

#include <cstring>

namespace irtl::lsp {

namespace {

// A token holds at most this many bytes before its "]".
constexpr uint32_t kTokenLimit = 256;

bool allDigits(std::string_view word) {
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

uint8_t numberValue(std::string_view digits) {
  uint8_t value = 0;
  for (char c : digits) value = static_cast<uint8_t>(value * 10 + (c - '0'));
  return value;
}

}  // namespace

const SourceWord* SourceToken::directiveFile() const {
  const SourceWord* keyword = firstKeyword();
  if (!complete || !directive || keyword == nullptr || keyword->keyword->code == kLink) {
    return nullptr;
  }
  const SourceWord* name = keyword;
  for (const SourceWord& word : words) {
    if (word.kind == WordKind::kNumber) return nullptr;
    if (word.kind == WordKind::kFileName) name = &word;
  }
  return name;
}

void TokenReader::endWord(SourceToken& token, SourceWord& word, bool defineMark) {
  if (token.comment) {
    word.kind = WordKind::kComment;
    return;
  }
  for (char& c : word.name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  if (allDigits(word.name)) {
    word.kind = WordKind::kNumber;
    word.value = numberValue(word.name);
    token.code = word.value;
    return;
  }
  if (token.directive) {
    word.kind = WordKind::kFileName;
    return;
  }
  const Keyword* keyword =
      findKeyword(reinterpret_cast<const uint8_t*>(word.name.data()), word.name.size());
  if (keyword == nullptr) {
    word.kind = WordKind::kLabel;
    word.definition = defineMark;
    return;
  }
  word.kind = WordKind::kKeyword;
  word.keyword = keyword;
  bool first = word.number == 1;
  switch (keyword->group) {
    case KeywordGroup::kColour:
      if (first) {
        token.foreground = true;
        token.code |= keyword->code;
      } else if (word.number == 3 && token.foreground) {
        token.code = static_cast<uint8_t>(token.code | keyword->code << 4);
      } else {
        token.unrecognised = true;
      }
      break;
    case KeywordGroup::kOn:
      if (word.number != 2 || !token.foreground) token.unrecognised = true;
      break;
    case KeywordGroup::kDirective:
      if (first) token.directive = true;
      break;
    case KeywordGroup::kComment:
      if (first) token.comment = true;
      break;
    default:
      if (first) token.code = keyword->code;
      break;
  }
  if (!first && keyword->group != KeywordGroup::kColour && keyword->group != KeywordGroup::kOn) {
    token.unrecognised = true;
  }
}

bool TokenReader::next(SourceToken& token) {
  const uint64_t size = bytes_.size();
  while (at_ < size) {
    const void* found = std::memchr(bytes_.data() + at_, '[', size - at_);
    if (found == nullptr) break;
    uint64_t start = static_cast<uint64_t>(static_cast<const char*>(found) - bytes_.data());
    token = SourceToken{};
    token.start = start;
    uint64_t i = start + 1;
    auto skipLineFeeds = [&] {
      while (i < size && bytes_[i] == '\n') ++i;
    };
    skipLineFeeds();
    if (i == size) {  // a lone "[" at the end
      token.cutShort = true;
      token.end = at_ = size;
      return true;
    }
    if (bytes_[i] == '[') {  // the literal "[["
      at_ = i + 1;
      continue;
    }
    bool betweenWords = true;
    bool defineMark = false;
    uint32_t stored = 1;
    uint32_t wordNumber = 0;
    SourceWord word;
    while (true) {
      char byte = bytes_[i] == '\r' ? ' ' : bytes_[i];
      if (byte == '/' && !token.comment) {
        defineMark = true;
        if (!betweenWords) word.name.push_back(byte);
      } else if (byte == ']' || byte == ' ' || byte == '\t') {
        if (!betweenWords) {
          endWord(token, word, defineMark);
          token.words.push_back(std::move(word));
          word = SourceWord{};
        }
        betweenWords = true;
        if (byte == ']') {
          token.complete = true;
          token.end = at_ = i + 1;
          return true;
        }
      } else {
        if (betweenWords) {
          betweenWords = false;
          word.start = i;
          word.number = ++wordNumber;
        }
        word.name.push_back(byte);
      }
      if (!betweenWords) word.end = i + 1;
      if (stored == kTokenLimit) {
        token.overLong = true;
        if (token.comment) {  // dropped through its "]"
          const void* close = std::memchr(bytes_.data() + i + 1, ']', size - i - 1);
          token.end = at_ =
              close != nullptr
                  ? static_cast<uint64_t>(static_cast<const char*>(close) - bytes_.data()) + 1
                  : size;
        } else {
          token.unrecognised = true;
          token.end = at_ = i + 1;
        }
        if (!betweenWords) token.words.push_back(std::move(word));
        return true;
      }
      ++i;
      skipLineFeeds();
      if (i == size) {
        token.cutShort = true;
        token.unrecognised = true;
        token.end = at_ = size;
        if (!betweenWords) token.words.push_back(std::move(word));
        return true;
      }
      ++stored;
    }
  }
  at_ = size;
  return false;
}

bool tokenAt(std::string_view bytes, uint64_t offset, SourceToken& token) {
  TokenReader reader(bytes);
  while (reader.next(token)) {
    if (token.start > offset) return false;
    if (offset < token.end || (!token.complete && offset == token.end)) return true;
  }
  return false;
}

const SourceWord* wordAt(const SourceToken& token, uint64_t offset) {
  for (const SourceWord& word : token.words) {
    if (word.start <= offset && offset <= word.end) return &word;
  }
  return nullptr;
}

}  // namespace irtl::lsp
