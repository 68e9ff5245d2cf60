#include "compiler/token_places.h"

#include <algorithm>

#include "compiler/source_tracking.h"

namespace irtl::compiler {

namespace {

std::string_view collected(const CompilerState& state, size_t from, size_t to) {
  return std::string_view(reinterpret_cast<const char*>(state.token.tokenText) + from, to - from);
}

}  // namespace

void startTokenPlaces(CompilerState& state) {
  markTokenStart(state);
  state.places.words.clear();
}

void openWordAt(CompilerState& state, uint64_t start) {
  TokenWord& word = state.places.words.emplace_back();
  word.start = start;
  state.places.wordEnd = start + 1;
}

void takeWord(CompilerState& state, size_t tokenLength, WordTaken taken, uint8_t value,
              const Keyword* keyword) {
  TokenWord& word = state.places.words.back();
  word.end = state.places.wordEnd;
  word.text = collected(state, state.token.wordStart - 1u, tokenLength - 1u);
  word.taken = taken;
  word.value = value;
  word.keyword = keyword;
}

void leaveWordUnfinished(CompilerState& state, size_t tokenLength) {
  if ((state.token.tokenFlags & BetweenWords) != 0) return;
  TokenWord& word = state.places.words.back();
  word.end = state.places.wordEnd;
  word.text = collected(state, state.token.wordStart - 1u, tokenLength);
}

void tellToken(CompilerState& state, TokenTaken taken, uint64_t end, size_t tokenLength,
               const uint8_t* bytes, size_t count) {
  if (state.failed()) return;
  const TokenState& token = state.token;
  TokenEvent event;
  event.at = state.tokenPosition;
  event.end = end;
  event.position = state.output.byteCounter;
  event.depth = state.includeDepth;
  event.taken = taken;
  event.problem = token.problem;
  event.overLong = tokenLength == kTokenLimit && token.tokenText[kTokenLimit - 1] != ']';
  event.code = token.codeByte;
  event.byteCount = static_cast<uint8_t>(count);
  if (count != 0) std::copy(bytes, bytes + count, event.bytes);
  event.text = collected(state, 0, tokenLength);
  if (taken == TokenTaken::kDirective) {
    event.fileName =
        std::string_view(reinterpret_cast<const char*>(token.wordText), token.wordSize - 1u);
  }
  event.words = state.places.words;
  state.observer->tokenTaken(event);
}

bool stillTellsTokens(CompilerState& state, uint64_t position) {
  if (state.failed() || state.observer->stillNeedsTokens(position)) return true;
  // From here on the run is one for an observer that needs neither: what was followed so far
  // served only the places of the events, a token remembered from here on has no effect but its
  // bytes, and the sizing pass may stop counting past the last label position.
  state.tellsTokens = false;
  state.tracksPlaces = false;
  state.rememberTokens = state.places.rememberLater;
  state.tokenPosition = SourcePosition{};
  return false;
}

}  // namespace irtl::compiler
