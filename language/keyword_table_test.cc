// The keyword table against the vocabulary typed out by hand: the same keywords in the same
// order, each with its group and code, and both lookups finding every one of them.
#include "language/keyword_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "language/keyword_codes.h"

namespace irtl {
namespace {

using G = KeywordGroup;

struct Expected {
  std::string_view name;
  G group;
  uint8_t code;
};

constexpr Expected kVocabulary[] = {
    {"black", G::kColour, 0},
    {"blue", G::kColour, 1},
    {"green", G::kColour, 2},
    {"cyan", G::kColour, 3},
    {"red", G::kColour, 4},
    {"magenta", G::kColour, 5},
    {"brown", G::kColour, 6},
    {"gray", G::kColour, 7},
    {"darkgray", G::kColour, 8},
    {"lightblue", G::kColour, 9},
    {"lightgreen", G::kColour, 10},
    {"lightcyan", G::kColour, 11},
    {"lightred", G::kColour, 12},
    {"lightmagenta", G::kColour, 13},
    {"yellow", G::kColour, 14},
    {"white", G::kColour, 15},
    {"on", G::kOn, 0},
    {"blink", G::kGroup16, 0x02},
    {"up", G::kGroup16, 0x03},
    {"down", G::kGroup16, 0x04},
    {"left", G::kGroup16, 0x05},
    {"right", G::kGroup16, 0x06},
    {"cleol", G::kGroup16, 0x07},
    {"locate", G::kGroup16, 0x08},
    {"enter", G::kPlainCode, 0x01},
    {"ckoff", G::kPlainCode, 0x02},
    {"ckon", G::kPlainCode, 0x03},
    {"more", G::kPlainCode, 0x04},
    {"moreon", G::kPlainCode, 0x05},
    {"bell", G::kPlainCode, 0x07},
    {"bs", G::kPlainCode, 0x08},
    {"tab", G::kPlainCode, 0x09},
    {"lf", G::kPlainCode, 0x0A},
    {"moreoff", G::kPlainCode, 0x0B},
    {"cls", G::kPlainCode, 0x0C},
    {"cr", G::kPlainCode, 0x0D},
    {"repeat", G::kPlainCode, 0x19},
    {"quote", G::kGroup06, 0x01},
    {"user", G::kGroup06, 0x02},
    {"city", G::kGroup06, 0x03},
    {"date", G::kGroup06, 0x04},
    {"usercall", G::kGroup06, 0x05},
    {"fname", G::kGroup06, 0x06},
    {"pause", G::kGroup06, 0x07},
    {"minutes", G::kGroup06, 0x0B},
    {"length", G::kGroup06, 0x0C},
    {"hangup", G::kGroup06, 0x0E},
    {"remain", G::kGroup06, 0x0F},
    {"timeoff", G::kGroup06, 0x10},
    {"syscall", G::kGroup06, 0x11},
    {"netdl", G::kGroup06, 0x12},
    {"time", G::kGroup06, 0x14},
    {"ansreq", G::kGroup06, 0x15},
    {"ansopt", G::kGroup06, 0x16},
    {"ul", G::kGroup06, 0x17},
    {"dl", G::kGroup06, 0x18},
    {"ratio", G::kGroup06, 0x19},
    {"store", G::kGroup0F, 0x4D},
    {"readln", G::kGroup0F, 0x4E},
    {"open", G::kGroup0F, 0x4F},
    {"post", G::kGroup0F, 0x50},
    {"dos", G::kGroup0F, 0x43},
    {"subdir", G::kGroup0F, 0x44},
    {"onexit", G::kGroup0F, 0x46},
    {"quit", G::kGroup0F, 0x51},
    {"menu", G::kGroup0F, 0x52},
    {"display", G::kGroup0F, 0x53},
    {"top", G::kGroup0F, 0x54},
    {"choice", G::kGroup0F, 0x55},
    {"goto", G::kGroup0F, 0x56},
    {"language", G::kGroup0F, 0x4C},
    {"color", G::kGroup0F, 0x45},
    {"endcolor", G::kGroup0F, 0x65},
    {"tfile", G::kGroup10, 0x54},
    {"dfile", G::kGroup10, 0x44},
    {"nfile", G::kGroup10, 0x4E},
    {"pfile", G::kGroup10, 0x50},
    {"efile", G::kGroup10, 0x45},
    {"afile", G::kGroup10, 0x41},
    {"sfile", G::kGroup10, 0x53},
    {"hfile", G::kGroup10, 0x48},
    {"vfile", G::kGroup10, 0x23},
    {"tline", G::kGroup10L, 0x54},
    {"dline", G::kGroup10L, 0x44},
    {"nline", G::kGroup10L, 0x4E},
    {"pline", G::kGroup10L, 0x50},
    {"eline", G::kGroup10L, 0x45},
    {"aline", G::kGroup10L, 0x41},
    {"sline", G::kGroup10L, 0x53},
    {"hline", G::kGroup10L, 0x48},
    {"vline", G::kGroup10L, 0x23},
    {"tbelow", G::kGroup10B, 0x54},
    {"dbelow", G::kGroup10B, 0x44},
    {"nbelow", G::kGroup10B, 0x4E},
    {"pbelow", G::kGroup10B, 0x50},
    {"ebelow", G::kGroup10B, 0x45},
    {"abelow", G::kGroup10B, 0x41},
    {"sbelow", G::kGroup10B, 0x53},
    {"hbelow", G::kGroup10B, 0x48},
    {"vbelow", G::kGroup10B, 0x23},
    {"tequal", G::kGroup10Q, 0x54},
    {"dequal", G::kGroup10Q, 0x44},
    {"nequal", G::kGroup10Q, 0x4E},
    {"pequal", G::kGroup10Q, 0x50},
    {"eequal", G::kGroup10Q, 0x45},
    {"aequal", G::kGroup10Q, 0x41},
    {"sequal", G::kGroup10Q, 0x53},
    {"hequal", G::kGroup10Q, 0x48},
    {"vequal", G::kGroup10Q, 0x23},
    {"txclude", G::kGroup10X, 0x54},
    {"dxclude", G::kGroup10X, 0x44},
    {"nxclude", G::kGroup10X, 0x4E},
    {"pxclude", G::kGroup10X, 0x50},
    {"exclude", G::kGroup10X, 0x45},
    {"axclude", G::kGroup10X, 0x41},
    {"sxclude", G::kGroup10X, 0x53},
    {"hxclude", G::kGroup10X, 0x48},
    {"vxclude", G::kGroup10X, 0x23},
    {"hex", G::kGroupPercent, 0x58},
    {"decimal", G::kGroupPercent, 0x64},
    {"unsigned", G::kGroupPercent, 0x75},
    {"string", G::kGroupPercent, 0x73},
    {"include", G::kDirective, kInclude},
    {"copy", G::kDirective, kCopy},
    {"link", G::kDirective, kLink},
    {"comment", G::kComment, 0},
};

std::string_view nameOf(const Keyword& keyword) {
  return std::string_view(keyword.name, keyword.length);
}

const uint8_t* bytesOf(std::string_view word) {
  return reinterpret_cast<const uint8_t*>(word.data());
}

TEST(KeywordTable, IsTheVocabularyTypedOut) {
  const auto& table = keywordTable();
  ASSERT_EQ(table.size(), std::size(kVocabulary)) << "a keyword added or removed";
  for (size_t i = 0; i < table.size(); ++i) {
    const Expected& want = kVocabulary[i];
    SCOPED_TRACE(std::string(want.name));
    EXPECT_EQ(nameOf(table[i]), want.name) << "at " << i;
    EXPECT_EQ(table[i].group, want.group);
    EXPECT_EQ(table[i].code, want.code);
    EXPECT_EQ(table[i].name[table[i].length], '\0');
  }
}

// Both ways of reading the table: a word to its keyword, and a group and code back to it.
TEST(KeywordTable, EveryKeywordIsFoundByItsNameAndByItsCode) {
  for (const Expected& want : kVocabulary) {
    SCOPED_TRACE(std::string(want.name));
    const Keyword* found = findKeyword(bytesOf(want.name), want.name.size());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(nameOf(*found), want.name);
    const Keyword* back = keywordFor(want.group, want.code);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(nameOf(*back), want.name);
  }
}

TEST(KeywordTable, NearWordsAreNoKeywords) {
  for (std::string_view word : {"", "clsx", "xcls", "cl", "Cls", "lightmagentaa", "onn", "0"}) {
    EXPECT_EQ(findKeyword(bytesOf(word), word.size()), nullptr) << word;
  }
  EXPECT_EQ(keywordFor(G::kGroup06, 0x41), nullptr);
  EXPECT_EQ(keywordFor(G::kColour, 16), nullptr);
}

}  // namespace
}  // namespace irtl
