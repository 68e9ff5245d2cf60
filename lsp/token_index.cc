#include "lsp/token_index.h"

#include <algorithm>

namespace irtl::lsp {

// A token in the stream:
//   the distance of its "[" from the token before's (0 for a run's first token);
//   its flags: how it was taken, why it is unrecognised, whether it is over-long;
//   its code byte, for the ways of taking that have one;
//   its word count, and each word: its place (one byte for a word of up to 63 bytes that stands
//   1 to 3 bytes after the word or "[" before it, else 0 and the distance and the length), its
//   kind (a keyword's place in the table, or the kind of word), a number's byte or a label's
//   number;
//   the distance of its end from its last word's end (from its "[" without words).
// Numbers that may be large take 7 bits a byte, the lowest first.
namespace {

constexpr unsigned kProblemShift = 4;
constexpr unsigned kOverLongBit = 0x80;
static_assert(static_cast<unsigned>(TokenTaken::kUnrecognised) < (1u << kProblemShift));
static_assert(static_cast<unsigned>(TokenProblem::kOverLong) < (kOverLongBit >> kProblemShift));

constexpr unsigned kLengthBits = 6;
constexpr uint64_t kShortestDistance = 1;
constexpr uint64_t kLongestShortDistance = 3;
constexpr uint64_t kLongestShortWord = (1u << kLengthBits) - 1;

// Kinds of word other than a keyword, after the keywords' places in the table.
constexpr unsigned kOtherWords = 0x80;
static_assert(kKeywordCount <= kOtherWords);

bool hasCode(TokenTaken taken) {
  return taken == TokenTaken::kColour || taken == TokenTaken::kCommand ||
         taken == TokenTaken::kNumber || taken == TokenTaken::kDirective;
}

struct Cursor {
  const uint8_t* bytes;
  size_t at;

  uint8_t byte() { return bytes[at++]; }
  uint64_t number() {
    uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
      uint8_t next = bytes[at++];
      value |= static_cast<uint64_t>(next & 0x7F) << shift;
      if ((next & 0x80) == 0) return value;
    }
  }
  // Reads a token whose "[" stands the distance read after `before`: into `token`, or past it
  // when that is nullptr. Returns its start.
  uint64_t token(uint64_t before, IndexedToken* token) {
    const uint64_t start = before + number();
    const uint8_t flags = byte();
    const auto taken = static_cast<TokenTaken>(flags & ((1u << kProblemShift) - 1));
    const uint8_t code = hasCode(taken) ? byte() : 0;
    const uint64_t words = number();
    if (token != nullptr) {
      token->start = start;
      token->taken = taken;
      token->problem = static_cast<TokenProblem>((flags & ~kOverLongBit) >> kProblemShift);
      token->overLong = (flags & kOverLongBit) != 0;
      token->code = code;
      token->words.resize(words);
    }
    uint64_t after = start;
    for (uint64_t i = 0; i < words; ++i) {
      IndexedWord word;
      const uint8_t place = byte();
      if (place != 0) {
        word.start = after + (place >> kLengthBits) + kShortestDistance;
        word.end = word.start + (place & kLongestShortWord);
      } else {
        word.start = after + number();
        word.end = word.start + number();
      }
      const uint8_t kind = byte();
      if (kind < kOtherWords) {
        word.taken = WordTaken::kKeyword;
        word.keyword = &keywordTable()[kind];
      } else {
        word.taken = static_cast<WordTaken>(kind - kOtherWords);
        if (word.taken == WordTaken::kNumber) word.value = byte();
        if (word.isLabel()) word.label = static_cast<uint32_t>(number());
      }
      after = word.end;
      if (token != nullptr) token->words[i] = word;
    }
    const uint64_t end = after + number();
    if (token != nullptr) token->end = end;
    return start;
  }
};

}  // namespace

const IndexedWord* IndexedToken::wordAt(uint64_t offset) const {
  for (const IndexedWord& word : words) {
    if (word.start <= offset && offset <= word.end) return &word;
  }
  return nullptr;
}

const IndexedWord* IndexedToken::firstKeyword() const {
  return !words.empty() && words[0].taken == WordTaken::kKeyword ? &words[0] : nullptr;
}

namespace {

// The most bytes a number takes, and a token.
constexpr size_t kLongestNumber = 10;
constexpr size_t kLongestWord = 2 * kLongestNumber + 2 + kLongestNumber;
constexpr size_t kLongestToken =
    kLongestNumber + 2 + kLongestNumber + kMostWordsInAToken * kLongestWord + kLongestNumber;

uint8_t* put(uint8_t* to, uint64_t value) {
  while (value >= 0x80) {
    *to++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *to++ = static_cast<uint8_t>(value);
  return to;
}

}  // namespace

void TokenIndex::placeRun() {
  if (open_.empty()) return;
  if (blocks_.empty() || blocks_.back().size() + open_.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockSize, open_.size()));
  }
  std::vector<uint8_t>& block = blocks_.back();
  runs_.back().block = static_cast<uint32_t>(blocks_.size() - 1);
  runs_.back().at = static_cast<uint32_t>(block.size());
  block.insert(block.end(), open_.begin(), open_.end());
  open_.clear();
}

void TokenIndex::add(const TokenEvent& token, const uint32_t* labels) {
  const uint64_t start = token.at.offset;
  uint64_t before = lastStart_;
  if (count_ % kRun == 0) {
    placeRun();
    runs_.push_back(Run{start, 0, 0});
    before = start;
  }
  uint8_t encoded[kLongestToken];
  uint8_t* to = put(encoded, start - before);
  *to++ = static_cast<uint8_t>(static_cast<unsigned>(token.taken) |
                               static_cast<unsigned>(token.problem) << kProblemShift |
                               (token.overLong ? kOverLongBit : 0));
  if (hasCode(token.taken)) *to++ = token.code;
  to = put(to, token.words.size());
  uint64_t after = start;
  for (const TokenWord& word : token.words) {
    const uint64_t distance = word.start - after;
    const uint64_t length = word.end - word.start;
    if (distance >= kShortestDistance && distance <= kLongestShortDistance && length != 0 &&
        length <= kLongestShortWord) {
      *to++ = static_cast<uint8_t>((distance - kShortestDistance) << kLengthBits | length);
    } else {
      *to++ = 0;
      to = put(put(to, distance), length);
    }
    if (word.taken == WordTaken::kKeyword) {
      *to++ = static_cast<uint8_t>(word.keyword - keywordTable().data());
    } else {
      *to++ = static_cast<uint8_t>(kOtherWords + static_cast<unsigned>(word.taken));
      if (word.taken == WordTaken::kNumber) *to++ = word.value;
      if (word.taken == WordTaken::kLabelReference || word.taken == WordTaken::kLabelDefinition) {
        to = put(to, *labels++);
      }
    }
    after = word.end;
  }
  to = put(to, token.end - after);
  open_.insert(open_.end(), encoded, to);
  lastStart_ = start;
  ++count_;
}

void TokenIndex::finish() {
  placeRun();
  open_.shrink_to_fit();
  if (!blocks_.empty()) blocks_.back().shrink_to_fit();
  blocks_.shrink_to_fit();
  runs_.shrink_to_fit();
}

bool TokenIndex::lastFrom(uint64_t offset, IndexedToken& token) const {
  auto run = std::upper_bound(runs_.begin(), runs_.end(), offset,
                              [](uint64_t at, const Run& r) { return at < r.start; });
  if (run == runs_.begin()) return false;
  --run;
  const size_t first = static_cast<size_t>(run - runs_.begin()) * kRun;
  const size_t last = std::min(count_, first + kRun);
  Cursor cursor{blocks_[run->block].data(), run->at};
  // Where the last token found so far stands, and the start it is read from.
  size_t found = cursor.at;
  uint64_t foundBefore = run->start;
  uint64_t before = run->start;
  for (size_t i = first; i < last; ++i) {
    Cursor peek = cursor;
    if (before + peek.number() > offset) break;
    found = cursor.at;
    foundBefore = before;
    before = cursor.token(before, nullptr);
  }
  Cursor read{cursor.bytes, found};
  read.token(foundBefore, &token);
  return true;
}

bool TokenIndex::tokenAt(uint64_t offset, IndexedToken& token) const {
  return lastFrom(offset, token) && token.holds(offset);
}

bool TokenIndex::tokenStartingAt(uint64_t offset, IndexedToken& token) const {
  return lastFrom(offset, token) && token.start == offset;
}

TokenIndex::Reader::Reader(const TokenIndex& index, uint64_t from) : index_(index) {
  auto run = std::upper_bound(index.runs_.begin(), index.runs_.end(), from,
                              [](uint64_t at, const Run& r) { return at < r.start; });
  if (run != index.runs_.begin()) read_ = static_cast<size_t>(run - index.runs_.begin() - 1) * kRun;
}

bool TokenIndex::Reader::next(IndexedToken& token) {
  if (read_ == index_.count_) return false;
  const Run& run = index_.runs_[read_ / kRun];
  if (read_ % kRun == 0) {
    start_ = run.start;
    at_ = run.at;
  }
  Cursor cursor{index_.blocks_[run.block].data(), at_};
  start_ = cursor.token(start_, &token);
  at_ = cursor.at;
  ++read_;
  return true;
}

}  // namespace irtl::lsp
