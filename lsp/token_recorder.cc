#include "lsp/token_recorder.h"

namespace irtl::lsp {

uint32_t TokenRecorder::numberOf(const LabelMap::value_type* label) {
  auto [entry, added] =
      labelNumbers_.try_emplace(label, static_cast<uint32_t>(analysis_.wordLabels.size()));
  if (added) analysis_.wordLabels.push_back(label);
  return entry->second;
}

void TokenRecorder::tokenTaken(const TokenEvent& token, uint32_t file) {
  numbers_.clear();
  size_t next = 0;
  for (const TokenWord& word : token.words) {
    if (word.taken != WordTaken::kLabelReference && word.taken != WordTaken::kLabelDefinition) {
      continue;
    }
    numbers_.push_back(next < pending_.size() ? numberOf(pending_[next]) : kNoLabel);
    ++next;
  }
  pending_.clear();
  if (token.taken == TokenTaken::kLiteralBracket) return;
  // The source is the main input: a file of another name at depth 0 is none, and a file that
  // shares its name is not it.
  if ((file == 0) != (token.depth == 0)) return;
  if (analysis_.tokens.size() <= file) analysis_.tokens.resize(file + 1);
  TokenIndex& index = analysis_.tokens[file];
  // A file included again is read again from its start.
  if (index.follows(token.at.offset)) index.add(token, numbers_.data());
}

void TokenRecorder::finish() {
  for (TokenIndex& index : analysis_.tokens) index.finish();
  analysis_.tokens.shrink_to_fit();
  analysis_.wordLabels.shrink_to_fit();
}

}  // namespace irtl::lsp
