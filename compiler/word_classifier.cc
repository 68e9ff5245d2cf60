#include "compiler/word_classifier.h"

#include "compiler/directives.h"
#include "compiler/keyword_table.h"
#include "compiler/label_store.h"
#include "compiler/output_writer.h"
#include "compiler/token_scanner.h"

namespace irtl {

namespace {

struct GroupBits {
  uint16_t flags;
  uint16_t flags2;
};

constexpr GroupBits groupBits(KeywordGroup group) {
  switch (group) {
    case KeywordGroup::kGroup16:
      return {Group16, 0};
    case KeywordGroup::kPlainCode:
      return {PlainCode, 0};
    case KeywordGroup::kGroup06:
      return {Group06, 0};
    case KeywordGroup::kGroup0F:
      return {Group0F, 0};
    case KeywordGroup::kGroup10:
      return {Group10, 0};
    case KeywordGroup::kGroup10L:
      return {Group10L, 0};
    case KeywordGroup::kGroup10B:
      return {Group10B, 0};
    case KeywordGroup::kGroup10Q:
      return {Group10Q, 0};
    case KeywordGroup::kGroup10X:
      return {0, Group10X};
    case KeywordGroup::kGroupPercent:
      return {0, GroupPercent};
    case KeywordGroup::kDirective:
      return {Directive, 0};
    case KeywordGroup::kComment:
      return {CommentMode, 0};
    default:
      return {0, 0};
  }
}

void applyKeyword(CompilerState& state, const Keyword& keyword, unsigned wordNumber) {
  switch (keyword.group) {
    case KeywordGroup::kColour:
      if (wordNumber == 1) {
        state.codeByte |= keyword.code;
        state.tokenFlags |= Foreground;
      } else if (wordNumber == 3 && (state.tokenFlags & Foreground) != 0) {
        state.codeByte |= static_cast<uint8_t>(keyword.code << 4);
        state.tokenFlags &= static_cast<uint16_t>(~OnPending);
      } else {
        state.tokenFlags |= Unrecognised;
      }
      return;
    case KeywordGroup::kOn:
      if (wordNumber == 2 && (state.tokenFlags & Foreground) != 0) {
        state.tokenFlags |= OnPending;
      } else {
        state.tokenFlags |= Unrecognised;
      }
      return;
    default:
      if (wordNumber != 1) {
        state.tokenFlags |= Unrecognised;
        return;
      }
      GroupBits bits = groupBits(keyword.group);
      state.tokenFlags |= bits.flags;
      state.tokenFlags2 |= bits.flags2;
      if (keyword.group != KeywordGroup::kComment) state.codeByte = keyword.code;
      return;
  }
}

void emitCode(CompilerState& state, uint8_t byte) { emitRun(state, byte, 1); }

}  // namespace

void endWord(CompilerState& state, unsigned wordNumber, size_t tokenLength) {
  state.tokenFlags |= BetweenWords;
  if ((state.tokenFlags & CommentMode) != 0) return;

  const uint8_t* word = state.tokenText + state.wordStart - 1;
  size_t length = tokenLength - state.wordStart;
  bool digitsOnly = true;
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = word[i];
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<uint8_t>(byte + 0x20);
    state.wordText[i] = byte;
    digitsOnly = digitsOnly && byte >= '0' && byte <= '9';
  }
  state.wordText[length] = 0;

  if (digitsOnly) {
    // A number, in any position: its value modulo 256.
    uint8_t value = 0;
    for (size_t i = 0; i < length; ++i) {
      value = static_cast<uint8_t>(value * 10 + (state.wordText[i] - '0'));
    }
    state.codeByte = value;
    state.tokenFlags |= PlainCode;
    return;
  }
  state.wordSize = static_cast<uint16_t>(length + 1);
  if ((state.tokenFlags & Directive) != 0) return;  // the directive's file name; the last wins

  const Keyword* keyword = findKeyword(state.wordText, length);
  if (keyword == nullptr) {
    useLabel(state);
    return;
  }
  applyKeyword(state, *keyword, wordNumber);
}

void finishToken(CompilerState& state, size_t tokenLength) {
  uint16_t flags = state.tokenFlags;
  uint8_t code = state.codeByte;
  if ((flags & Unrecognised) != 0 || (flags & (Foreground | OnPending)) == (Foreground | OnPending)) {
    echoUnrecognised(state, tokenLength);
    return;
  }
  if ((flags & Foreground) != 0) {
    emitCode(state, 0x16);
    emitCode(state, 0x01);
    // An attribute below 0x20 would read as a control code: it goes out escaped, bit 7 set.
    if (code < 0x20) {
      emitCode(state, 0x10);
      emitCode(state, static_cast<uint8_t>(code + 0x80));
    } else {
      emitCode(state, code);
    }
    return;
  }
  struct Lead {
    bool present;
    uint8_t first;
    int second;  // -1: a single lead byte
  };
  uint16_t flags2 = state.tokenFlags2;
  const Lead leads[] = {
      {(flags & Group16) != 0, 0x16, -1},      {(flags & Group06) != 0, 0x06, -1},
      {(flags & Group0F) != 0, 0x0F, -1},      {(flags & Group10) != 0, 0x10, -1},
      {(flags & Group10L) != 0, 0x10, 0x4C},   {(flags & Group10B) != 0, 0x10, 0x42},
      {(flags & Group10Q) != 0, 0x10, 0x51},   {(flags2 & Group10X) != 0, 0x10, 0x58},
      {(flags2 & GroupPercent) != 0, 0x25, -1},
  };
  for (const Lead& lead : leads) {
    if (!lead.present) continue;
    emitCode(state, lead.first);
    if (lead.second >= 0) emitCode(state, static_cast<uint8_t>(lead.second));
    emitCode(state, code);
    return;
  }
  if ((flags & PlainCode) != 0) {
    emitCode(state, code);
    return;
  }
  if ((flags & Directive) != 0) runDirective(state, code);
}

}  // namespace irtl
