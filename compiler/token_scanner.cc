#include "compiler/token_scanner.h"

#include <cstring>

#include "compiler/input_reader.h"
#include "compiler/messages.h"
#include "compiler/output_writer.h"
#include "compiler/word_classifier.h"

namespace irtl {

namespace {

constexpr char kWarningStart[] = "Warning: Unrecognized token: `[";
constexpr char kWarningEnd[] = "'\r\n";

// Per-call counters of one token.
struct TokenScan {
  size_t length = 0;    // bytes now in tokenText
  unsigned words = 0;   // words opened so far
};

void beginWord(CompilerState& state, TokenScan& scan) {
  state.tokenFlags &= static_cast<uint16_t>(~BetweenWords);
  state.wordStart = static_cast<uint16_t>(scan.length);
  ++scan.words;
}

// The next byte as a token stores it: LFs are dropped and a CR reads as a blank.
int readTokenByte(CompilerState& state) {
  int next;
  do {
    next = readByte(state);
  } while (next == '\n');
  return next == '\r' ? ' ' : next;
}

// Drops the rest of an over-long comment, through its "]".
ScanResult discardComment(CompilerState& state) {
  for (;;) {
    int next = readByte(state);
    if (next == kEndOfInput) return ScanResult::kInputEnded;
    if (next == ']') return ScanResult::kTokenDone;
  }
}

void endOpenWord(CompilerState& state, const TokenScan& scan) {
  if ((state.tokenFlags & BetweenWords) == 0) endWord(state, scan.words, scan.length);
}

}  // namespace

void echoUnrecognised(CompilerState& state, size_t count) {
  emitRun(state, '[', 1);
  if (count == 0) return;
  // The warning goes out in one write: its text, the collected bytes, the closing quote.
  uint8_t warning[sizeof kWarningStart - 1 + kTokenLimit + sizeof kWarningEnd - 1];
  size_t used = 0;
  std::memcpy(warning, kWarningStart, sizeof kWarningStart - 1);
  used += sizeof kWarningStart - 1;
  std::memcpy(warning + used, state.tokenText, count);
  used += count;
  std::memcpy(warning + used, kWarningEnd, sizeof kWarningEnd - 1);
  used += sizeof kWarningEnd - 1;
  writeDiagnostic(state, warning, used);
  for (size_t i = 0; i < count; ++i) emitRun(state, state.tokenText[i], 1);
}

ScanResult scanToken(CompilerState& state) {
  state.tokenFlags = BetweenWords;
  state.tokenFlags2 = 0;
  state.codeByte = 0;
  state.wordStart = 0;
  TokenScan scan;

  int next = readTokenByte(state);
  if (next == kEndOfInput) {
    emitRun(state, '[', 1);
    return ScanResult::kInputEnded;
  }
  if (next == '[') {
    // The literal bracket: "[[" yields one "[".
    emitRun(state, '[', 1);
    return ScanResult::kTokenDone;
  }
  for (;;) {
    uint8_t byte = static_cast<uint8_t>(next);
    state.tokenText[scan.length++] = byte;
    if (byte == '/' && (state.tokenFlags & CommentMode) == 0) {
      // The mark stays in the token text but neither opens nor ends a word.
      state.tokenFlags |= DefineMark;
    } else if (byte == ']') {
      endOpenWord(state, scan);
      finishToken(state, scan.length);
      return ScanResult::kTokenDone;
    } else if (byte == ' ' || byte == '\t') {
      endOpenWord(state, scan);
      state.tokenFlags |= BetweenWords;
    } else if ((state.tokenFlags & BetweenWords) != 0) {
      beginWord(state, scan);
    }

    if (scan.length == kTokenLimit) {
      // Over-long: a comment is dropped through its "]"; anything else is echoed, and the rest
      // of it is read as plain text.
      if ((state.tokenFlags & CommentMode) != 0) return discardComment(state);
      state.tokenFlags |= Unrecognised;
      finishToken(state, scan.length);
      return ScanResult::kTokenDone;
    }

    next = readTokenByte(state);
    if (next == kEndOfInput) {
      echoUnrecognised(state, scan.length);
      return ScanResult::kInputEnded;
    }
  }
}

}  // namespace irtl
