#include "viewer/input_kind.h"

#include <algorithm>

#include "ansi/art_pack.h"
#include "ansi/art_type.h"
#include "language/keyword_table.h"
#include "toolkit/file_names.h"

namespace irtl::viewer {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr size_t kLongestKeyword = 12;

uint8_t lowerCase(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

bool isIrtName(std::string_view name) {
  size_t at = toolkit::extensionAt(name);
  std::string_view extension = name.substr(std::min(at + 1, name.size()));
  return extension.size() == 3 && lowerCase(extension[0]) == 'i' &&
         lowerCase(extension[1]) == 'r' && lowerCase(extension[2]) == 't';
}

bool isBlank(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// The first word of a token that only a source holds: a keyword, a number, a label defined.
bool isSourceWord(const uint8_t* word, size_t length) {
  if (length == 0) return false;
  if (word[0] == '/') return length > 1;
  if (std::all_of(word, word + length, isDigit)) return true;
  if (length > kLongestKeyword) return false;
  uint8_t lower[kLongestKeyword];
  std::transform(word, word + length, lower, lowerCase);
  return findKeyword(lower, length) != nullptr;
}

// The length of the source's token that starts at bytes[at], a "[": up to its "]", with no
// other "[" inside; 0 when there is none or its first word is no source's.
size_t sourceTokenAt(const uint8_t* bytes, size_t size, size_t at) {
  size_t end = at + 1;
  while (end < size && bytes[end] != ']' && bytes[end] != '[') ++end;
  if (end == size || bytes[end] != ']') return 0;
  size_t word = at + 1;
  while (word < end && isBlank(bytes[word])) ++word;
  size_t wordEnd = word;
  while (wordEnd < end && !isBlank(bytes[wordEnd])) ++wordEnd;
  return isSourceWord(bytes + word, wordEnd - word) ? end + 1 - at : 0;
}

}  // namespace

InputKind decideInputKind(InputKind given, std::string_view name) {
  if (given != InputKind::kFound) return given;
  if (ansi::namesPackEntry(name) || ansi::isPackName(name)) return InputKind::kArt;
  if (isIrtName(name)) return InputKind::kSource;
  if (ansi::typeByName(name) == ansi::ArtType::kBin) return InputKind::kDisplay;
  return ansi::namesArt(name) ? InputKind::kArt : InputKind::kDisplay;
}

InputKind lookOfDisplayFile(const uint8_t* bytes, size_t size) {
  if (size >= 2 && bytes[0] == kEscape && bytes[1] == '[') return InputKind::kArt;
  // The bytes of the tokens against the others that show (blanks and line ends left out).
  size_t tokens = 0;
  size_t others = 0;
  for (size_t at = 0; at < size;) {
    size_t length = bytes[at] == '[' ? sourceTokenAt(bytes, size, at) : 0;
    if (length != 0) {
      tokens += length;
      at += length;
      continue;
    }
    if (!isBlank(bytes[at])) ++others;
    ++at;
  }
  return tokens > others ? InputKind::kSource : InputKind::kDisplay;
}

}  // namespace irtl::viewer
