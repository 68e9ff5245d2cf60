// Remembered tokens. Most tokens of a display source are the same few commands over and over
// ([white on blue], [cls], [user] ...). A token whose words are all keywords and numbers always
// produces the same bytes from the same text, with no other effect, so its bytes are kept by its
// text and given again the next time that text comes, without scanning its words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace irtl {

struct CompilerState;

inline constexpr size_t kCachedTokenLimit = 32;  // the longest remembered token, "]" included
inline constexpr size_t kLongestCommand = 4;     // the most bytes a command token produces

struct TokenCache {
  struct Entry {
    uint8_t length = 0;  // 0: empty
    uint8_t outputLength = 0;
    uint8_t output[kLongestCommand] = {};
    uint8_t text[kCachedTokenLimit] = {};
  };
  static constexpr size_t kEntries = 256;
  Entry entries[kEntries];
};

// At the start of a token (its "[" consumed): when the input buffer holds the token's text and
// that text is remembered, consumes the token, emits its bytes and returns true.
bool replayRememberedToken(CompilerState& state);

// Remembers the token just finished (its text in tokenText) with the bytes it produced.
void rememberToken(CompilerState& state, size_t tokenLength, const uint8_t* output, size_t count);

}  // namespace irtl
