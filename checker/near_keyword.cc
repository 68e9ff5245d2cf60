// The keyword one edit away from a label's name. Checked at every label, so the keywords are
// indexed: a word one edit from a keyword (of 3 bytes or more) shares its first byte or its last
// with it, and differs in length by at most one, so only the keywords of those lengths that
// begin with its first byte or end with its last are compared.
#include <array>
#include <cstdint>
#include <utility>

#include "checker/findings.h"
#include "language/keyword_table.h"

namespace irtl::checker {

namespace {

bool withinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return true;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);  // one byte changed
  return a.substr(i) == b.substr(i + 1);                                // one byte added
}

constexpr size_t kShortest = 3;
constexpr size_t kLongest = sizeof(Keyword{}.name) - 1;
constexpr size_t kLengths = kLongest + 1;

// The keywords (their places in the table, in its order) by length and by a byte: the first of
// each, or the last.
struct KeywordIndex {
  // Where the list of (length, byte) starts in `places`; the next entry is where it ends.
  std::array<uint16_t, kLengths * 256 + 1> starts{};
  std::array<uint8_t, kKeywordCount> places{};
};

constexpr size_t keyOf(size_t length, uint8_t byte) {
  return length * 256 + byte;
}

template <bool kFirst>
KeywordIndex indexKeywords() {
  KeywordIndex index;
  std::array<uint16_t, kLengths * 256 + 1> counts{};
  const auto& table = keywordTable();
  for (const Keyword& keyword : table) {
    if (keyword.length < kShortest) continue;
    auto byte = static_cast<uint8_t>(keyword.name[kFirst ? 0 : keyword.length - 1]);
    ++counts[keyOf(keyword.length, byte) + 1];
  }
  for (size_t key = 1; key < counts.size(); ++key) {
    index.starts[key] = static_cast<uint16_t>(index.starts[key - 1] + counts[key]);
  }
  std::array<uint16_t, kLengths* 256 + 1> filled = index.starts;
  for (size_t place = 0; place < table.size(); ++place) {
    const Keyword& keyword = table[place];
    if (keyword.length < kShortest) continue;
    auto byte = static_cast<uint8_t>(keyword.name[kFirst ? 0 : keyword.length - 1]);
    index.places[filled[keyOf(keyword.length, byte)]++] = static_cast<uint8_t>(place);
  }
  return index;
}

}  // namespace

std::string_view nearKeyword(std::string_view word) {
  static const KeywordIndex byFirst = indexKeywords<true>();
  static const KeywordIndex byLast = indexKeywords<false>();
  if (word.size() < kShortest) return {};
  const auto& table = keywordTable();
  // The first keyword of the table that is near wins, as if the table were searched in order.
  size_t best = table.size();
  auto tryList = [&](const KeywordIndex& index, size_t length, uint8_t byte) {
    size_t key = keyOf(length, byte);
    for (size_t at = index.starts[key]; at < index.starts[key + 1]; ++at) {
      size_t place = index.places[at];
      const Keyword& keyword = table[place];
      if (place < best && withinOneEdit(word, std::string_view(keyword.name, keyword.length))) {
        best = place;
      }
    }
  };
  auto first = static_cast<uint8_t>(word.front());
  auto last = static_cast<uint8_t>(word.back());
  for (size_t length = word.size() - 1; length <= word.size() + 1; ++length) {
    if (length < kShortest || length > kLongest) continue;
    tryList(byFirst, length, first);
    tryList(byLast, length, last);
  }
  if (best == table.size()) return {};
  return {table[best].name, table[best].length};
}

}  // namespace irtl::checker
