// What a compiler run meets, told as it goes, with the place in the source where it stands:
// for tools that report on a source rather than compile it (irtlcheck), or that pass its
// warnings on (irtlview --source). The compiler's own messages and output are the same whether
// anyone listens or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "language/keyword_table.h"
#include "platform/platform.h"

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
  kAlreadyOpen,  // an include of a file open in the chain of includes that leads to it
  kTooMany,      // the pass has tried to open the most include and copy files it may
};

// Why the compile opened a file.
enum class OpenedAs : uint8_t {
  kSource,   // the source named for the run (first, before any other)
  kInclude,  // an include directive's file
  kCopy,     // a copy directive's file
};

// How a word of a token was taken.
enum class WordTaken : uint8_t {
  kNumber,           // digits only, in any place: a byte's value
  kKeyword,          // a keyword, in its place or not (out of place, the token is unrecognised)
  kLabelReference,   // any other word: a label
  kLabelDefinition,  // the same, after a "/" of the token
  kFileName,         // a word after include, copy or link; the last one names the file
  kComment,          // a word after "comment"
  kUnfinished,       // open when the file ended or the token grew too long: never taken
};

struct TokenWord {
  uint64_t start = 0;     // its first byte in the file
  uint64_t end = 0;       // after its last byte (an LF inside a word is dropped, not an end)
  std::string_view text;  // as collected: the case kept, LFs dropped
  WordTaken taken = WordTaken::kUnfinished;
  uint8_t value = 0;                 // kNumber: the byte
  const Keyword* keyword = nullptr;  // kKeyword: its entry
};

// How a token was taken as a whole.
enum class TokenTaken : uint8_t {
  kLiteralBracket,  // "[[": one "["
  kEmpty,           // no words: nothing
  kLabels,          // label words alone: their definitions and references, no bytes of its own
  kCommand,         // a keyword's command: its group's lead bytes and the code
  kColour,          // a colour phrase: the attribute's bytes
  kNumber,          // no keyword gives the bytes: the byte of its last number
  kDirective,       // include, copy or link, run on `fileName`
  kComment,         // nothing; one over 255 bytes is dropped through its "]"
  kUnrecognised,    // copied as text, with a warning unless nothing follows its "[": `problem`
};

// The most bytes a token's command gives, and the most words a token holds.
inline constexpr size_t kLongestTokenBytes = 4;
inline constexpr size_t kMostWordsInAToken = 128;

struct TokenEvent {
  SourcePosition at;  // its "["
  uint64_t end = 0;   // after its "]", or after the last byte it took
  // The output position where it stands, as a definition there would mark it: the display
  // bytes that came before it (0 for a token that nothing before it gave a byte).
  uint64_t position = 0;
  uint16_t depth = 0;  // of includes: 0 in the main input
  TokenTaken taken = TokenTaken::kEmpty;
  TokenProblem problem = TokenProblem::kNone;  // kUnrecognised: why
  bool overLong = false;                       // it took 256 bytes before any "]"
  uint8_t code = 0;       // the attribute, the code, the number's byte or the directive's selector
  uint8_t byteCount = 0;  // kCommand, kColour, kNumber: the bytes it gives
  uint8_t bytes[kLongestTokenBytes] = {};
  std::string_view text;      // as collected, without its "["
  std::string_view fileName;  // kDirective: the name it opens (lower-cased)
  std::span<const TokenWord> words;
};

// The warnings the compiler writes to the standard error stream, with the line each gives.
enum class CompileWarning : uint8_t {
  kUnrecognisedToken,  // "Warning: Unrecognized token: `[TEXT'", TEXT as collected
  kCannotOpen,         // "NAME: Cannot open INCLUDE file."
  kLabelMemory,        // "Not enough memory to process all labels."
  kLabelBeyondReach,   // "NAME: Label position beyond 99999."
};

class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  // Whether the events need their places. Following them costs the compiler time at every byte;
  // an observer that needs only the warnings and the fatal message says no, and then gets empty
  // places, and a definition's position is exact only up to the first that cannot be written.
  virtual bool needsPlaces() const { return true; }
  // Whether an observer that needs places is also told of every token (tokenTaken). Telling
  // them costs the compiler more: in that pass a token it has met before is read again rather
  // than given again from memory.
  virtual bool needsTokens() const { return false; }
  // Asked of an observer that is told of every token, before each token of the first pass and
  // before each buffer of text read between tokens, `position` the output position there (the
  // display bytes given so far): whether it still needs the tokens. Once it says no, the rest of
  // the run goes on as for an observer that needs neither tokens nor places, and costs what that
  // costs: no more tokens are told, and the events that follow come with empty places. An
  // observer that needs the places of every event says yes throughout.
  virtual bool stillNeedsTokens(uint64_t position) {
    (void)position;
    return true;
  }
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
  // A file the platform opened for the compile, by the name the source gives it and the
  // identity the open learnt, at the directive's place (none for the source): before the compile
  // looks at which file it is, so that an include it then refuses (the display file, a file open
  // in the chain) is told here too, and then by fileNotOpened.
  virtual void fileOpened(const SourcePosition& at, std::string_view name,
                          const FileIdentity& identity, OpenedAs as) {
    (void)at, (void)name, (void)identity, (void)as;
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
  // Each token, with its words, once it is read and before what it gives: its bytes, its echo,
  // its directive (so the tokens of an included file come after the include's). Told in the
  // first pass, which meets every token (the writing pass meets the same again), and only to an
  // observer that needs places and tokens, while it still needs them; the label events of its
  // words come before it. Its texts and words are views of the compiler's state, valid during
  // the call only.
  virtual void tokenTaken(const TokenEvent& token) { (void)token; }
  // Each warning as the compiler writes it, when it writes it (or would, when its messages are
  // not written): in every pass that meets its cause, never once a fatal error has ended the run.
  // `line` is its text as one line, without the compiler's bells and line ends; the bytes it takes
  // from the source stand as they are.
  virtual void warningWritten(const SourcePosition& at, CompileWarning warning,
                              std::string_view line) {
    (void)at, (void)warning, (void)line;
  }
  // The fatal message that ends the run, as one line without the compiler's bells and line ends
  // ("irtc: Read error . . . Aborting.").
  virtual void runFailed(std::string_view message) { (void)message; }
};

}  // namespace irtl
