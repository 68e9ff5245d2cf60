// What the features read from the tokens of a compile.
#include "lsp/features.h"

namespace irtl::lsp {

std::string wordText(std::string_view bytes, const IndexedWord& word) {
  std::string text;
  if (word.end > bytes.size() || word.start > word.end) return text;
  for (uint64_t at = word.start; at < word.end; ++at) {
    char byte = bytes[at];
    if (byte == '\n') continue;
    text.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte);
  }
  return text;
}

uint64_t storedLength(std::string_view bytes, uint64_t start, uint64_t end) {
  uint64_t length = 0;
  for (uint64_t at = start; at < end && at < bytes.size(); ++at) length += bytes[at] != '\n';
  return length;
}

uint64_t storedTokenLength(std::string_view bytes, const IndexedToken& token) {
  return storedLength(bytes, token.start + 1, token.openEnded() ? token.end : token.end - 1);
}

const std::string& labelOf(const Analysis& analysis, const IndexedWord& word) {
  static const std::string kNone;
  return word.label < analysis.wordLabels.size() ? analysis.wordLabels[word.label]->first : kNone;
}

const IndexedWord* directiveFile(const IndexedToken& token) {
  if (token.taken != TokenTaken::kDirective || token.code == kLink) return nullptr;
  const IndexedWord* name = &token.words[0];
  for (const IndexedWord& word : token.words) {
    if (word.taken == WordTaken::kFileName) name = &word;
  }
  return name;
}

}  // namespace irtl::lsp
