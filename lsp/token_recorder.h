// Keeps the tokens that a compile tells of in the analysis: those of the source and of each
// file it includes, with the labels their label words name.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lsp/analysis.h"

namespace irtl::lsp {

class TokenRecorder {
 public:
  explicit TokenRecorder(Analysis& analysis) : analysis_(analysis) {}

  // A label word of the token being read, as the label events tell it: before the token, in
  // the order of its words.
  void labelMet(const LabelMap::value_type& label) { pending_.push_back(&label); }
  // A token, read in the analysis's file `file`.
  void tokenTaken(const TokenEvent& token, uint32_t file);
  // The compile has ended: the tokens can be looked up.
  void finish();

 private:
  uint32_t numberOf(const LabelMap::value_type* label);

  Analysis& analysis_;
  std::vector<const LabelMap::value_type*> pending_;
  std::vector<uint32_t> numbers_;  // of the current token's label words
  std::unordered_map<const LabelMap::value_type*, uint32_t> labelNumbers_;
};

}  // namespace irtl::lsp
