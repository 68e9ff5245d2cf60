#include "compiler/token_scanner.h"

#include <array>

#include "compiler/input_reader.h"
#include "compiler/messages.h"
#include "compiler/output_writer.h"
#include "compiler/source_tracking.h"
#include "compiler/token_places.h"
#include "compiler/word_classifier.h"

namespace irtl::compiler {

namespace {

// Bytes with no meaning of their own inside a word: all but the blank, the TAB, "/", "]", and
// the line-end bytes that a token drops or reads as a blank.
constexpr auto kOrdinaryInWord = [] {
  std::array<bool, 256> table{};
  for (size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] =
        byte != ' ' && byte != '\t' && byte != '/' && byte != ']' && byte != '\n' && byte != '\r';
  }
  return table;
}();

// Per-call state of one token: its counters, and a cursor over the input buffer kept in
// registers rather than in the state record, written back before anything else reads input.
struct TokenScan {
  explicit TokenScan(CompilerState& s)
      : state(s),
        buffer(s.input.buffer),
        position(s.input.count == 0 ? 0 : s.input.position),
        count(s.input.count) {}

  // The next input byte, or kEndOfInput.
  int next() {
    if (position == count) {
      state.input.count = 0;
      if (!refillInput(state)) {
        position = count = 0;
        return kEndOfInput;
      }
      buffer = state.input.buffer;
      position = 0;
      count = state.input.count;
    }
    return buffer[position++];
  }

  // The next byte as a token stores it: LFs are dropped and a CR reads as a blank.
  int nextTokenByte() {
    int byte;
    do {
      byte = next();
    } while (byte == '\n');
    return byte == '\r' ? ' ' : byte;
  }

  // Stores the ordinary bytes that follow in the buffer (those that neither open, end nor mark
  // anything inside an open word) in one go, up to the token limit.
  void takeWordBytes() {
    size_t room = kTokenLimit - length;
    size_t end = position + (count - position < room ? count - position : room);
    uint8_t* text = state.token.tokenText;
    while (position < end && kOrdinaryInWord[buffer[position]]) text[length++] = buffer[position++];
  }

  // Hands the cursor back to the reader.
  void sync() {
    state.input.position = static_cast<uint16_t>(position);
    state.input.count = position == count ? 0 : static_cast<uint16_t>(count);
  }

  CompilerState& state;
  const uint8_t* buffer;  // the reader's, which a refill does not move
  size_t position;
  size_t count;
  size_t length = 0;   // bytes now in tokenText
  unsigned words = 0;  // words opened so far
};

void beginWord(CompilerState& state, TokenScan& scan) {
  state.token.tokenFlags &= static_cast<uint16_t>(~BetweenWords);
  state.token.wordStart = static_cast<uint16_t>(scan.length);
  ++scan.words;
}

// Drops the rest of an over-long comment, through its "]".
ScanResult discardComment(TokenScan& scan) {
  for (;;) {
    int next = scan.next();
    if (next == kEndOfInput) return ScanResult::kInputEnded;
    if (next == ']') {
      scan.sync();
      return ScanResult::kTokenDone;
    }
  }
}

template <bool kTokens>
void endOpenWord(CompilerState& state, const TokenScan& scan) {
  if ((state.token.tokenFlags & BetweenWords) == 0) {
    endWord<kTokens>(state, scan.words, scan.length);
  }
}

// The scanner itself; with kTokens it also marks the token's place, follows where its words
// stand in the file and tells the observer of the token.
template <bool kTokens>
[[gnu::always_inline]] inline ScanResult scanTokenAs(CompilerState& state) {
  TokenState& token = state.token;
  token.tokenFlags = BetweenWords;
  token.command.reset();
  token.number = false;
  token.codeByte = 0;
  token.wordStart = 0;
  token.usedLabel = false;
  token.problem = TokenProblem::kNone;
  if constexpr (kTokens) startTokenPlaces(state);
  TokenScan scan(state);

  int next = scan.nextTokenByte();
  if (next == kEndOfInput) {
    if constexpr (kTokens) {
      token.problem = TokenProblem::kCutShort;
      tellToken(state, TokenTaken::kUnrecognised, fileOffsetAt(state, scan.position), 0);
    }
    emitRun(state, '[', 1);
    return ScanResult::kInputEnded;
  }
  if (next == '[') {
    // The literal bracket: "[[" yields one "[".
    scan.sync();
    if constexpr (kTokens) {
      tellToken(state, TokenTaken::kLiteralBracket, fileOffsetAt(state, scan.position), 0);
    }
    emitRun(state, '[', 1);
    return ScanResult::kTokenDone;
  }
  for (;;) {
    uint8_t byte = static_cast<uint8_t>(next);
    token.tokenText[scan.length++] = byte;
    if (byte == '/' && !token.commentMode()) {
      // The mark stays in the token text but neither opens nor ends a word.
      token.tokenFlags |= DefineMark;
      if constexpr (kTokens) {
        if ((token.tokenFlags & BetweenWords) == 0) {
          extendWordTo(state, fileOffsetAt(state, scan.position));
        }
      }
    } else if (byte == ']') {
      scan.sync();
      endOpenWord<kTokens>(state, scan);
      finishToken<kTokens>(state, scan.length);
      return ScanResult::kTokenDone;
    } else if (byte == ' ' || byte == '\t') {
      // The reader's place is handed back first: the label store looks ahead from it.
      scan.sync();
      endOpenWord<kTokens>(state, scan);
      token.tokenFlags |= BetweenWords;
    } else {
      if ((token.tokenFlags & BetweenWords) != 0) {
        beginWord(state, scan);
        if constexpr (kTokens) openWordAt(state, fileOffsetAt(state, scan.position - 1));
      }
      scan.takeWordBytes();
      if constexpr (kTokens) extendWordTo(state, fileOffsetAt(state, scan.position));
    }

    if (scan.length == kTokenLimit) {
      // Over-long: a comment is dropped through its "]"; anything else is echoed, and the rest
      // of it is read as plain text.
      if constexpr (kTokens) leaveWordUnfinished(state, scan.length);
      if (token.commentMode()) {
        ScanResult result = discardComment(scan);
        if constexpr (kTokens) {
          tellToken(state, TokenTaken::kComment, fileOffsetAt(state, scan.position), scan.length);
        }
        return result;
      }
      scan.sync();
      token.tokenFlags |= Unrecognised;
      token.problem = TokenProblem::kOverLong;
      finishToken<kTokens>(state, scan.length);
      return ScanResult::kTokenDone;
    }

    next = scan.nextTokenByte();
    if (next == kEndOfInput) {
      token.problem = TokenProblem::kCutShort;
      if constexpr (kTokens) {
        leaveWordUnfinished(state, scan.length);
        tellToken(state, TokenTaken::kUnrecognised, fileOffsetAt(state, scan.position),
                  scan.length);
      }
      echoUnrecognised(state, scan.length);
      return ScanResult::kInputEnded;
    }
  }
}

}  // namespace

void echoUnrecognised(CompilerState& state, size_t count) {
  emitRun(state, '[', 1);
  if (count == 0) return;
  const uint8_t* text = state.token.tokenText;
  writeWarning(state, CompileWarning::kUnrecognisedToken, text, count);
  if (state.observer != nullptr) {
    state.observer->unrecognisedToken(state.tokenPosition, state.token.problem,
                                      std::string_view(reinterpret_cast<const char*>(text), count));
  }
  emitBytes(state, text, count);
}

namespace {

// For an observer that needs places: kept apart, so that the form a plain compilation runs is
// compiled as it is alone. An observer told of every token is asked first whether it still
// needs them; one that no longer does gets this token as a plain compilation scans it.
[[gnu::noinline]] ScanResult scanTokenWithPlaces(CompilerState& state) {
  if (state.tellsTokens) {
    if (stillTellsTokens(state, state.output.byteCounter)) return scanTokenAs<true>(state);
    return scanTokenAs<false>(state);
  }
  markTokenStart(state);
  return scanTokenAs<false>(state);
}

}  // namespace

ScanResult scanToken(CompilerState& state) {
  if (state.tracksPlaces) return scanTokenWithPlaces(state);
  return scanTokenAs<false>(state);
}

}  // namespace irtl::compiler
