#include "compiler/word_classifier.h"

#include "compiler/directives.h"
#include "compiler/label_store.h"
#include "compiler/output_writer.h"
#include "compiler/token_places.h"
#include "compiler/token_scanner.h"
#include "language/display_format.h"
#include "language/keyword_codes.h"
#include "language/keyword_table.h"

namespace irtl::compiler {

namespace {

// Marks the token unrecognised; the first problem found is the one reported.
void markUnrecognised(TokenState& token, TokenProblem problem) {
  token.tokenFlags |= Unrecognised;
  if (token.problem == TokenProblem::kNone) token.problem = problem;
}

[[gnu::always_inline]] inline void applyKeyword(TokenState& token, const Keyword& keyword,
                                                unsigned wordNumber) {
  switch (keyword.group) {
    case KeywordGroup::kColour:
      if (wordNumber == 1) {
        token.codeByte |= keyword.code;
        token.command = KeywordGroup::kColour;
      } else if (wordNumber == 3 && token.foreground()) {
        token.codeByte |= static_cast<uint8_t>(keyword.code << 4);
        token.tokenFlags &= static_cast<uint16_t>(~OnPending);
      } else {
        markUnrecognised(token, TokenProblem::kColourMisplaced);
      }
      return;
    case KeywordGroup::kOn:
      if (wordNumber == 2 && token.foreground()) {
        token.tokenFlags |= OnPending;
      } else {
        markUnrecognised(token, TokenProblem::kOnMisplaced);
      }
      return;
    default:
      if (wordNumber != 1) {
        markUnrecognised(token, TokenProblem::kKeywordNotFirst);
        return;
      }
      token.command = keyword.group;
      if (keyword.group != KeywordGroup::kComment) token.codeByte = keyword.code;
      return;
  }
}

}  // namespace

template <bool kTokens>
void endWord(CompilerState& state, unsigned wordNumber, size_t tokenLength) {
  TokenState& token = state.token;
  token.tokenFlags |= BetweenWords;
  if (token.commentMode()) {
    if constexpr (kTokens) takeWord(state, tokenLength, WordTaken::kComment);
    return;
  }

  const uint8_t* word = token.tokenText + token.wordStart - 1;
  size_t length = tokenLength - token.wordStart;
  bool digitsOnly = true;
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = word[i];
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<uint8_t>(byte + 0x20);
    token.wordText[i] = byte;
    digitsOnly = digitsOnly && byte >= '0' && byte <= '9';
  }
  token.wordText[length] = 0;

  if (digitsOnly) {
    // A number, in any position: its value modulo 256.
    uint8_t value = 0;
    for (size_t i = 0; i < length; ++i) {
      value = static_cast<uint8_t>(value * 10 + (token.wordText[i] - '0'));
    }
    token.codeByte = value;
    token.number = true;
    if constexpr (kTokens) takeWord(state, tokenLength, WordTaken::kNumber, value);
    return;
  }
  token.wordSize = static_cast<uint16_t>(length + 1);
  if (token.directive()) {
    // The directive's file name; the last wins.
    if constexpr (kTokens) takeWord(state, tokenLength, WordTaken::kFileName);
    return;
  }

  const Keyword* keyword = findKeyword(token.wordText, length);
  if (keyword == nullptr) {
    token.usedLabel = true;
    if constexpr (kTokens) {
      bool definition = (token.tokenFlags & DefineMark) != 0;
      takeWord(state, tokenLength,
               definition ? WordTaken::kLabelDefinition : WordTaken::kLabelReference);
    }
    useLabel(state);
    return;
  }
  applyKeyword(token, *keyword, wordNumber);
  if constexpr (kTokens) takeWord(state, tokenLength, WordTaken::kKeyword, 0, keyword);
}

template void endWord<false>(CompilerState&, unsigned, size_t);
template void endWord<true>(CompilerState&, unsigned, size_t);

namespace {

static_assert(kLongestCommand >= format::kLongestAttribute);
static_assert(kLongestCommand == kLongestTokenBytes);

// The command bytes of a complete token; returns their count. A colour gives the attribute
// form, a command group its lead bytes and the code, a plain keyword or a number the code
// alone. Only word 1 may be a keyword other than a colour, so a number after a group keyword
// gives that group's code, and a number after a directive takes the directive's place.
[[gnu::always_inline]] inline size_t commandBytes(const TokenState& token,
                                                  uint8_t bytes[kLongestCommand]) {
  const uint8_t code = token.codeByte;
  if (token.foreground()) return format::attributeBytes(code, bytes);
  if (token.command.has_value()) {
    const LeadBytes lead = leadBytes(*token.command);
    if (lead.count != 0) {
      bytes[0] = lead.first;
      bytes[1] = lead.second;
      bytes[lead.count] = code;
      return lead.count + 1u;
    }
  }
  if (token.number || token.command == KeywordGroup::kPlainCode) {
    bytes[0] = code;
    return 1;
  }
  return 0;
}

// How a token that is not echoed was taken, from the count of the bytes it gives.
TokenTaken takenAs(const TokenState& token, size_t count) {
  if (count != 0) {
    if (token.foreground()) return TokenTaken::kColour;
    return token.command.has_value() && token.command != KeywordGroup::kDirective
               ? TokenTaken::kCommand
               : TokenTaken::kNumber;
  }
  if (token.directive()) return TokenTaken::kDirective;
  if (token.commentMode()) return TokenTaken::kComment;
  return token.usedLabel ? TokenTaken::kLabels : TokenTaken::kEmpty;
}

// Where the token just read ends in the file.
uint64_t tokenEnd(const CompilerState& state) {
  return fileOffsetAt(state, state.input.position);
}

}  // namespace

template <bool kTokens>
void finishToken(CompilerState& state, size_t tokenLength) {
  TokenState& token = state.token;
  // A pending "on" (only ever after a colour) has missed its background colour.
  if ((token.tokenFlags & (Unrecognised | OnPending)) != 0) {
    if (token.problem == TokenProblem::kNone) token.problem = TokenProblem::kOnWithoutBackground;
    if constexpr (kTokens) {
      tellToken(state, TokenTaken::kUnrecognised, tokenEnd(state), tokenLength);
    }
    echoUnrecognised(state, tokenLength);
    return;
  }
  uint8_t bytes[kLongestCommand] = {};
  size_t count = commandBytes(token, bytes);
  bool directive = count == 0 && token.directive();
  if constexpr (kTokens) {
    tellToken(state, takenAs(token, count), tokenEnd(state), tokenLength, bytes, count);
  }
  // Only a token whose whole effect is its bytes may be given again from memory; while every
  // token is told, none is.
  if (!kTokens && !token.usedLabel && !directive) rememberToken(state, tokenLength, bytes, count);
  for (size_t i = 0; i < count; ++i) emitByte(state, bytes[i]);
  if (directive) runDirective(state, token.codeByte);
}

template void finishToken<false>(CompilerState&, size_t);
template void finishToken<true>(CompilerState&, size_t);

}  // namespace irtl::compiler
