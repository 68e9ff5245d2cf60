// The tokens of one file as its compile took them, with their words: what the compiler told of
// each (compiler/compile_events.h), kept so that the token at a place is found at once.
//
// A file of many tokens must not cost many times its size, so the tokens are kept as a stream
// of small numbers, each place as the distance from the one before it, mostly a byte each, in
// runs of kRun tokens; each run's first place is kept beside the stream. A lookup finds the run
// by a binary search and reads at most kRun tokens of it. The runs stand in blocks that are
// never moved, so that a growing index takes no room twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/compile_events.h"

namespace irtl::lsp {

// The number of a label word's label when it has none (it is no label word).
inline constexpr uint32_t kNoLabel = UINT32_MAX;

struct IndexedWord {
  uint64_t start = 0;  // its first byte
  uint64_t end = 0;    // after its last byte
  WordTaken taken = WordTaken::kUnfinished;
  uint8_t value = 0;                 // kNumber: the byte
  const Keyword* keyword = nullptr;  // kKeyword
  uint32_t label = kNoLabel;         // a label word: its label's number in the compile

  bool isLabel() const {
    return taken == WordTaken::kLabelReference || taken == WordTaken::kLabelDefinition;
  }
  bool isKeyword(KeywordGroup group) const {
    return taken == WordTaken::kKeyword && keyword->group == group;
  }
};

struct IndexedToken {
  uint64_t start = 0;  // its "["
  uint64_t end = 0;    // after its "]", or after the last byte it took
  TokenTaken taken = TokenTaken::kEmpty;
  TokenProblem problem = TokenProblem::kNone;
  bool overLong = false;  // it took 256 bytes before any "]"
  uint8_t code = 0;       // the compiler's code byte at its end
  std::vector<IndexedWord> words;

  // It does not end with a "]" of its own: the place at its end still belongs to it (where
  // the editor types on).
  bool openEnded() const { return overLong || problem == TokenProblem::kCutShort; }
  bool holds(uint64_t offset) const {
    return start <= offset && (offset < end || (openEnded() && offset == end));
  }
  // Its word that holds `offset`, the word's end included; nullptr between words.
  const IndexedWord* wordAt(uint64_t offset) const;
  // Word 1 when it is a keyword.
  const IndexedWord* firstKeyword() const;
};

class TokenIndex {
 public:
  static constexpr uint32_t kRun = 32;

  // Adds a token that stands after every token added before it. `labels` gives the number of
  // each of its label words' labels, in the order of the words.
  void add(const TokenEvent& token, const uint32_t* labels);
  // Whether a token that starts at `offset` would stand after those added.
  bool follows(uint64_t offset) const { return count_ == 0 || offset > lastStart_; }
  // Ends the adding and gives back the room it took beyond what the tokens need. The tokens
  // are looked up and read only after it.
  void finish();

  size_t size() const { return count_; }
  // The token that holds `offset` (TokenIndex::holds), or false.
  bool tokenAt(uint64_t offset, IndexedToken& token) const;
  // The token whose "[" stands at `offset`, or false.
  bool tokenStartingAt(uint64_t offset, IndexedToken& token) const;

  // Reads the tokens in order: all of them, or from a few before the last that starts at or
  // before `from` (those of its run).
  class Reader {
   public:
    explicit Reader(const TokenIndex& index) : index_(index) {}
    Reader(const TokenIndex& index, uint64_t from);
    bool next(IndexedToken& token);

   private:
    const TokenIndex& index_;
    size_t at_ = 0;  // in the block of the run being read
    size_t read_ = 0;
    uint64_t start_ = 0;
  };

 private:
  static constexpr size_t kBlockSize = 65536;
  struct Run {
    uint64_t start;  // of its first token
    uint32_t block;  // the block it stands in
    uint32_t at;     // where in the block
  };
  // The last token that starts at or before `offset`.
  bool lastFrom(uint64_t offset, IndexedToken& token) const;
  // Puts the run being added into its block.
  void placeRun();

  std::vector<std::vector<uint8_t>> blocks_;  // whole runs each
  std::vector<uint8_t> open_;                 // the run being added
  std::vector<Run> runs_;
  size_t count_ = 0;
  uint64_t lastStart_ = 0;
};

}  // namespace irtl::lsp
