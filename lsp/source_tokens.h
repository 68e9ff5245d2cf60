// The tokens of a source file as the compiler reads them, with the place of each word in the
// file: what the editor points at. A file is read from its start, a token at a time, in
// constant memory beside the token at hand ("[" inside a token is an ordinary byte, so a token
// can only be known by reading up to it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/keyword_table.h"

namespace irtl::lsp {

enum class WordKind : uint8_t {
  kNumber,
  kKeyword,
  kLabel,
  kFileName,    // a word after include or copy; the last one names the file
  kComment,     // a word of a comment
  kUnfinished,  // open when the file ended or the token grew too long: it means nothing
};

struct SourceWord {
  uint64_t start = 0;   // its first byte in the file
  uint64_t end = 0;     // after its last byte (an LF inside a word is dropped, not an end)
  uint32_t number = 0;  // in the token, from 1
  WordKind kind = WordKind::kUnfinished;
  bool definition = false;  // a label word after a "/"
  uint8_t value = 0;        // a number's byte
  const Keyword* keyword = nullptr;
  std::string name;  // the word as classified: A to Z lower-cased, LFs dropped
};

struct SourceToken {
  uint64_t start = 0;     // its "["
  uint64_t end = 0;       // after its "]", or after the bytes it took when it has none
  bool complete = false;  // it ends with its "]"
  bool cutShort = false;  // the file ends inside it
  bool overLong = false;  // it took 256 bytes without a "]"; the rest is plain text
  bool comment = false;
  bool directive = false;
  // It is echoed with a warning: a word out of place, too long, cut short.
  bool unrecognised = false;
  bool foreground = false;  // word 1 is a colour
  uint8_t code = 0;         // the code byte at the token's end
  std::vector<SourceWord> words;

  const SourceWord* firstKeyword() const {
    return !words.empty() && words[0].kind == WordKind::kKeyword ? &words[0] : nullptr;
  }
  // The word naming the file that an include or copy token opens: its last word after the
  // keyword, or the keyword itself when there is none ([include] opens "include"). nullptr for
  // any other token, for one cut short, and for one holding a number, which gives that byte.
  const SourceWord* directiveFile() const;
};

// Reads the tokens of `bytes` in order; the literal "[[" is no token.
class TokenReader {
 public:
  // Reads from `from` on, which must be outside any token (the start of the file, or a token's
  // "[" known from the compile).
  explicit TokenReader(std::string_view bytes, uint64_t from = 0) : bytes_(bytes), at_(from) {}
  // The next token, or false at the end of the file.
  bool next(SourceToken& token);

 private:
  void endWord(SourceToken& token, SourceWord& word, bool defineMark);

  std::string_view bytes_;
  uint64_t at_ = 0;
};

// The token that holds `offset` (from its "[" to before its end; a token without "]" also at
// its end), or false.
bool tokenAt(std::string_view bytes, uint64_t offset, SourceToken& token);

// The word of `token` that holds `offset` (its end included), or nullptr.
const SourceWord* wordAt(const SourceToken& token, uint64_t offset);

}  // namespace irtl::lsp
