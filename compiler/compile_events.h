// What a compiler run meets, told as it goes, with the place in the source where it stands:
// for tools that report on a source rather than compile it (irtlcheck). The compiler's own
// messages and output are the same whether anyone listens or not.
#pragma once

#include <cstdint>
#include <string_view>

namespace irtl {

struct SourcePosition {
  std::string_view file;  // as named: the command-line name, or the directive's (lower-cased) name
  uint64_t offset = 0;    // of the token's "[" in that file
  uint64_t line = 1;      // from 1, counting LF bytes
  uint64_t column = 1;    // from 1, in bytes
};

enum class TokenProblem : uint8_t {
  kNone = 0,
  kKeywordNotFirst,      // a keyword other than a colour or "on" after the first word
  kColourMisplaced,      // a colour neither first nor third after a first colour
  kOnMisplaced,          // "on" anywhere but second after a colour
  kOnWithoutBackground,  // "on" with no colour after it
  kCutShort,             // the file ends inside the token
  kOverLong,             // more than 255 bytes before its "]"
};

enum class OpenProblem : uint8_t {
  kCannotOpen,   // missing, unreadable, not a regular file
  kTooDeep,      // too many include and copy files open at once
  kIsOutput,     // the display file being written
  kAlreadyOpen,  // a file that is open in the chain of includes that leads to the directive
  kTooMany,      // the pass has tried to open the most include and copy files it may
};

class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  // `pass` is 1 for the sizing pass (or the single pass of console input), 2 for the writing pass;
  // `passes` is 2, or 1 when the input is read once (the console, a pipe).
  virtual void passStarted(int pass, int passes) { (void)pass, (void)passes; }
  // `text` is the token as collected, without its "[".
  virtual void unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                                 std::string_view text) {
    (void)at, (void)problem, (void)text;
  }
  virtual void fileNotOpened(const SourcePosition& at, std::string_view name, OpenProblem problem) {
    (void)at, (void)name, (void)problem;
  }
  // A definition: `position` is the output position it marks; `fits` is false from 100,000 on.
  virtual void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                            bool fits) {
    (void)at, (void)name, (void)position, (void)fits;
  }
  virtual void labelReferenced(const SourcePosition& at, std::string_view name) {
    (void)at, (void)name;
  }
  virtual void labelMemoryExhausted(const SourcePosition& at) { (void)at; }
};

}  // namespace irtl
