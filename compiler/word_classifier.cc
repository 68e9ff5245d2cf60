#include "compiler/word_classifier.h"

#include <iterator>

#include "compiler/directives.h"
#include "compiler/label_store.h"
#include "compiler/output_writer.h"
#include "compiler/token_scanner.h"
#include "language/display_format.h"
#include "language/keyword_codes.h"
#include "language/keyword_table.h"

namespace irtl::compiler {

namespace {

struct GroupBits {
  uint16_t flags;
  uint16_t flags2;
};

// The flags each keyword group sets, in the order of KeywordGroup (colours and "on" set theirs
// by their placement rules).
constexpr GroupBits kGroupBits[] = {
    {0, 0},         {0, 0},           {Group16, 0},  {PlainCode, 0},
    {Group06, 0},   {Group0F, 0},     {Group10, 0},  {Group10L, 0},
    {Group10B, 0},  {Group10Q, 0},    {0, Group10X}, {0, GroupPercent},
    {Directive, 0}, {CommentMode, 0},
};
static_assert(std::size(kGroupBits) == static_cast<size_t>(KeywordGroup::kComment) + 1);

// Marks the token unrecognised; the first problem found is the one reported.
void markUnrecognised(CompilerState& state, TokenProblem problem) {
  state.tokenFlags |= Unrecognised;
  if (state.tokenProblem == TokenProblem::kNone) state.tokenProblem = problem;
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
        markUnrecognised(state, TokenProblem::kColourMisplaced);
      }
      return;
    case KeywordGroup::kOn:
      if (wordNumber == 2 && (state.tokenFlags & Foreground) != 0) {
        state.tokenFlags |= OnPending;
      } else {
        markUnrecognised(state, TokenProblem::kOnMisplaced);
      }
      return;
    default:
      if (wordNumber != 1) {
        markUnrecognised(state, TokenProblem::kKeywordNotFirst);
        return;
      }
      GroupBits bits = kGroupBits[static_cast<size_t>(keyword.group)];
      state.tokenFlags |= bits.flags;
      state.tokenFlags2 |= bits.flags2;
      if (keyword.group != KeywordGroup::kComment) state.codeByte = keyword.code;
      return;
  }
}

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
    state.tokenUsedLabel = true;
    useLabel(state);
    return;
  }
  applyKeyword(state, *keyword, wordNumber);
}

namespace {

// The command groups in the order in which they decide a token's bytes: a flag and the lead
// bytes that go before the code.
struct CommandLead {
  uint16_t flags;
  uint16_t flags2;
  LeadBytes lead;
};
constexpr CommandLead kLeads[] = {
    {Group16, 0, leadBytes(KeywordGroup::kGroup16)},
    {Group06, 0, leadBytes(KeywordGroup::kGroup06)},
    {Group0F, 0, leadBytes(KeywordGroup::kGroup0F)},
    {Group10, 0, leadBytes(KeywordGroup::kGroup10)},
    {Group10L, 0, leadBytes(KeywordGroup::kGroup10L)},
    {Group10B, 0, leadBytes(KeywordGroup::kGroup10B)},
    {Group10Q, 0, leadBytes(KeywordGroup::kGroup10Q)},
    {0, Group10X, leadBytes(KeywordGroup::kGroup10X)},
    {0, GroupPercent, leadBytes(KeywordGroup::kGroupPercent)},
};

static_assert(kLongestCommand >= format::kLongestAttribute);

// The command bytes of a complete token from its flags and code, in the fixed priority order;
// returns their count. A colour gives the attribute form.
size_t commandBytes(const CompilerState& state, uint8_t bytes[kLongestCommand]) {
  uint16_t flags = state.tokenFlags;
  uint8_t code = state.codeByte;
  if ((flags & Foreground) != 0) return format::attributeBytes(code, bytes);
  size_t count = 0;
  uint16_t flags2 = state.tokenFlags2;
  for (const CommandLead& group : kLeads) {
    if ((flags & group.flags) == 0 && (flags2 & group.flags2) == 0) continue;
    bytes[count++] = group.lead.first;
    if (group.lead.count == 2) bytes[count++] = group.lead.second;
    bytes[count++] = code;
    return count;
  }
  if ((flags & PlainCode) != 0) bytes[count++] = code;
  return count;
}

}  // namespace

void finishToken(CompilerState& state, size_t tokenLength) {
  uint16_t flags = state.tokenFlags;
  if ((flags & Unrecognised) != 0 ||
      (flags & (Foreground | OnPending)) == (Foreground | OnPending)) {
    if (state.tokenProblem == TokenProblem::kNone) {
      state.tokenProblem = TokenProblem::kOnWithoutBackground;
    }
    echoUnrecognised(state, tokenLength);
    return;
  }
  uint8_t bytes[kLongestCommand] = {};
  size_t count = commandBytes(state, bytes);
  bool directive = count == 0 && (flags & Directive) != 0;
  // Only a token whose whole effect is its bytes may be given again from memory.
  if (!state.tokenUsedLabel && !directive) rememberToken(state, tokenLength, bytes, count);
  for (size_t i = 0; i < count; ++i) emitByte(state, bytes[i]);
  if (directive) runDirective(state, state.codeByte);
}

}  // namespace irtl::compiler
