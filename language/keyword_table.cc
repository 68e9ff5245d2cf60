#include "language/keyword_table.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace irtl {

namespace {

using G = KeywordGroup;

struct Named {
  std::string_view name;
  uint8_t code;
};

constexpr Named kColours[] = {
    {"black", 0},     {"blue", 1},          {"green", 2},       {"cyan", 3},
    {"red", 4},       {"magenta", 5},       {"brown", 6},       {"gray", 7},
    {"darkgray", 8},  {"lightblue", 9},     {"lightgreen", 10}, {"lightcyan", 11},
    {"lightred", 12}, {"lightmagenta", 13}, {"yellow", 14},     {"white", 15},
};
constexpr Named kOn[] = {{"on", 0}};
constexpr Named kGroup16Words[] = {
    {"blink", 0x02}, {"up", 0x03},    {"down", 0x04},   {"left", 0x05},
    {"right", 0x06}, {"cleol", 0x07}, {"locate", 0x08},
};
constexpr Named kPlainWords[] = {
    {"enter", 0x01}, {"ckoff", 0x02}, {"ckon", 0x03},   {"more", 0x04}, {"moreon", 0x05},
    {"bell", 0x07},  {"bs", 0x08},    {"tab", 0x09},    {"lf", 0x0A},   {"moreoff", 0x0B},
    {"cls", 0x0C},   {"cr", 0x0D},    {"repeat", 0x19},
};
constexpr Named kGroup06Words[] = {
    {"quote", 0x01},  {"user", 0x02},    {"city", 0x03},    {"date", 0x04},   {"usercall", 0x05},
    {"fname", 0x06},  {"pause", 0x07},   {"minutes", 0x0B}, {"length", 0x0C}, {"hangup", 0x0E},
    {"remain", 0x0F}, {"timeoff", 0x10}, {"syscall", 0x11}, {"netdl", 0x12},  {"time", 0x14},
    {"ansreq", 0x15}, {"ansopt", 0x16},  {"ul", 0x17},      {"dl", 0x18},     {"ratio", 0x19},
};
constexpr Named kGroup0FWords[] = {
    {"store", 'M'}, {"readln", 'N'},   {"open", 'O'},   {"post", 'P'},
    {"dos", 'C'},   {"subdir", 'D'},   {"onexit", 'F'}, {"quit", 'Q'},
    {"menu", 'R'},  {"display", 'S'},  {"top", 'T'},    {"choice", 'U'},
    {"goto", 'V'},  {"language", 'L'}, {"color", 'E'},  {"endcolor", 'e'},
};
constexpr Named kPercentWords[] = {
    {"hex", 'X'},
    {"decimal", 'd'},
    {"unsigned", 'u'},
    {"string", 's'},
};
constexpr Named kDirectiveWords[] = {{"include", kInclude}, {"copy", kCopy}, {"link", kLink}};
constexpr Named kCommentWords[] = {{"comment", 0}};

// The five class-letter groups: a class letter followed by the group's suffix.
constexpr std::string_view kClassLetters = "tdnpeashv";
constexpr uint8_t kClassCodes[] = {'T', 'D', 'N', 'P', 'E', 'A', 'S', 'H', '#'};
struct ClassGroup {
  std::string_view suffix;
  G group;
};
constexpr ClassGroup kClassGroups[] = {
    {"file", G::kGroup10},   {"line", G::kGroup10L},   {"below", G::kGroup10B},
    {"equal", G::kGroup10Q}, {"xclude", G::kGroup10X},
};

constexpr Keyword makeKeyword(std::string_view prefix, std::string_view rest, G group,
                              uint8_t code) {
  Keyword keyword{};
  size_t at = 0;
  for (char c : prefix) keyword.name[at++] = c;
  for (char c : rest) keyword.name[at++] = c;
  keyword.length = static_cast<uint8_t>(at);
  keyword.group = group;
  keyword.code = code;
  return keyword;
}

template <size_t N>
constexpr void append(std::array<Keyword, kKeywordCount>& table, size_t& at,
                      const Named (&words)[N], G group) {
  for (const Named& word : words) table[at++] = makeKeyword(word.name, "", group, word.code);
}

constexpr std::array<Keyword, kKeywordCount> buildTable() {
  std::array<Keyword, kKeywordCount> table{};
  size_t at = 0;
  append(table, at, kColours, G::kColour);
  append(table, at, kOn, G::kOn);
  append(table, at, kGroup16Words, G::kGroup16);
  append(table, at, kPlainWords, G::kPlainCode);
  append(table, at, kGroup06Words, G::kGroup06);
  append(table, at, kGroup0FWords, G::kGroup0F);
  for (const ClassGroup& group : kClassGroups) {
    for (size_t letter = 0; letter < kClassLetters.size(); ++letter) {
      table[at++] = makeKeyword(kClassLetters.substr(letter, 1), group.suffix, group.group,
                                kClassCodes[letter]);
    }
  }
  append(table, at, kPercentWords, G::kGroupPercent);
  append(table, at, kDirectiveWords, G::kDirective);
  append(table, at, kCommentWords, G::kComment);
  return table;
}

// kKeywordCount is the number of words the lists above hold.
constexpr size_t kWordsListed =
    std::size(kColours) + std::size(kOn) + std::size(kGroup16Words) + std::size(kPlainWords) +
    std::size(kGroup06Words) + std::size(kGroup0FWords) +
    std::size(kClassGroups) * kClassLetters.size() + std::size(kPercentWords) +
    std::size(kDirectiveWords) + std::size(kCommentWords);
static_assert(kWordsListed == kKeywordCount, "kKeywordCount must count the keywords listed");

constexpr std::array<Keyword, kKeywordCount> kTable = buildTable();

// The lookup: keywords bucketed by length and first letter, so a word is compared with the
// handful of keywords that share both (at most a few), never with the whole table.
constexpr size_t kLongestKeyword = 12;
struct Buckets {
  uint8_t start[kLongestKeyword + 1][26 + 1] = {};  // prefix sums over (length, letter)
  uint8_t order[kKeywordCount] = {};                // table indexes, grouped by bucket
};

constexpr size_t bucketOf(const Keyword& keyword) {
  return static_cast<size_t>(keyword.length) * 26 + static_cast<size_t>(keyword.name[0] - 'a');
}

constexpr Buckets buildBuckets() {
  Buckets buckets;
  size_t counts[(kLongestKeyword + 1) * 26] = {};
  for (const Keyword& keyword : kTable) ++counts[bucketOf(keyword)];
  size_t running = 0;
  for (size_t length = 0; length <= kLongestKeyword; ++length) {
    for (size_t letter = 0; letter < 26; ++letter) {
      buckets.start[length][letter] = static_cast<uint8_t>(running);
      running += counts[length * 26 + letter];
    }
    buckets.start[length][26] = static_cast<uint8_t>(running);
  }
  size_t filled[(kLongestKeyword + 1) * 26] = {};
  for (size_t index = 0; index < kKeywordCount; ++index) {
    const Keyword& keyword = kTable[index];
    size_t length = keyword.length;
    size_t letter = static_cast<size_t>(keyword.name[0] - 'a');
    size_t slot = buckets.start[length][letter] + filled[length * 26 + letter]++;
    buckets.order[slot] = static_cast<uint8_t>(index);
  }
  return buckets;
}

constexpr Buckets kBuckets = buildBuckets();

}  // namespace

const std::array<Keyword, kKeywordCount>& keywordTable() {
  return kTable;
}

const Keyword* findKeyword(const uint8_t* word, size_t length) {
  if (length == 0 || length > kLongestKeyword) return nullptr;
  unsigned letter = static_cast<unsigned>(word[0]) - 'a';
  if (letter >= 26) return nullptr;
  size_t end = kBuckets.start[length][letter + 1];
  for (size_t slot = kBuckets.start[length][letter]; slot < end; ++slot) {
    const Keyword& keyword = kTable[kBuckets.order[slot]];
    // Keywords are short: a plain loop beats a call.
    size_t i = 1;
    while (i < length && static_cast<uint8_t>(keyword.name[i]) == word[i]) ++i;
    if (i == length) return &keyword;
  }
  return nullptr;
}

}  // namespace irtl
