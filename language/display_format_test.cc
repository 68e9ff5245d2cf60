// The display-file format: the forms worked out by hand, and the byte classes that follow the
// keyword table.
#include "language/display_format.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace irtl::format {
namespace {

std::vector<int> runOf(uint8_t byte, unsigned count) {
  uint8_t bytes[kLongestRunBytes] = {};
  size_t size = runBytes(byte, count, bytes);
  return std::vector<int>(bytes, bytes + size);
}

std::vector<int> attributeOf(uint8_t attribute) {
  uint8_t bytes[kLongestAttribute] = {};
  size_t size = attributeBytes(attribute, bytes);
  return std::vector<int>(bytes, bytes + size);
}

TEST(DisplayFormat, RunsAreStoredFromFourTo127NeverWithTheCount26) {
  struct Case {
    unsigned count;
    bool stored;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {1, false, {'a'}},
      {3, false, {'a', 'a', 'a'}},
      {4, true, {0x19, 'a', 0x04}},
      {25, true, {0x19, 'a', 0x19}},
      {26, false, {'a', 0x19, 'a', 0x19}},
      {27, true, {0x19, 'a', 0x1B}},
      {127, true, {0x19, 'a', 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedAsRun(c.count), c.stored) << c.count;
    EXPECT_EQ(runOf('a', c.count), c.bytes) << c.count;
  }
  EXPECT_FALSE(storedAsRun(0));
  EXPECT_FALSE(storedAsRun(128));
  EXPECT_FALSE(storedAsRun(255));
}

TEST(DisplayFormat, AttributesBelow0x20AreEscaped) {
  EXPECT_EQ(attributeOf(0x00), (std::vector<int>{0x16, 0x01, 0x10, 0x80}));
  EXPECT_EQ(attributeOf(0x07), (std::vector<int>{0x16, 0x01, 0x10, 0x87}));
  EXPECT_EQ(attributeOf(0x1F), (std::vector<int>{0x16, 0x01, 0x10, 0x9F}));
  EXPECT_EQ(attributeOf(0x20), (std::vector<int>{0x16, 0x01, 0x20}));
  EXPECT_EQ(attributeOf(0x4E), (std::vector<int>{0x16, 0x01, 0x4E}));
  EXPECT_EQ(attributeOf(0xFF), (std::vector<int>{0x16, 0x01, 0xFF}));
}

std::set<int> bytesWhere(bool (*predicate)(uint8_t)) {
  std::set<int> out;
  for (int byte = 0; byte < 256; ++byte) {
    if (predicate(static_cast<uint8_t>(byte))) out.insert(byte);
  }
  return out;
}

TEST(DisplayFormat, WhichBytesLeadAndWhichAreCommands) {
  EXPECT_EQ(bytesWhere([](uint8_t b) { return isLeadByte(b); }),
            (std::set<int>{0x06, 0x0F, 0x10, 0x16, 0x19, 0x25}));
  EXPECT_EQ(bytesWhere(isPlainCommand), (std::set<int>{0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x08,
                                                       0x09, 0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(bytesWhere(isCommandByte),
            (std::set<int>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                           0x0D, 0x0F, 0x10, 0x16, 0x19}));
}

TEST(DisplayFormat, TheGroupsOfTheLeadBytes) {
  using G = KeywordGroup;
  EXPECT_EQ(groupLedBy(0x10, 0x4C), G::kGroup10L);
  EXPECT_EQ(groupLedBy(0x10, 0x42), G::kGroup10B);
  EXPECT_EQ(groupLedBy(0x10, 0x51), G::kGroup10Q);
  EXPECT_EQ(groupLedBy(0x10, 0x58), G::kGroup10X);
  EXPECT_EQ(groupLedBy(0x10, 0x41), G::kGroup10);
  EXPECT_EQ(groupLedBy(0x06, 0x4C), G::kGroup06);
  EXPECT_EQ(groupLedBy(0x0F, 0x4C), G::kGroup0F);
  EXPECT_EQ(groupLedBy(0x16, 0x4C), G::kGroup16);
  EXPECT_EQ(groupLedBy(0x25, 0x58), G::kGroupPercent);
  EXPECT_EQ(groupLedBy(0x41, 0x4C), G::kPlainCode);
}

// The codes this header names are the table's.
TEST(DisplayFormat, NamedCodesAreTheKeywords) {
  auto codeOf = [](std::string word) {
    const Keyword* keyword =
        findKeyword(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    return keyword != nullptr ? keyword->code : -1;
  };
  EXPECT_EQ(codeOf("locate"), kLocateCode);
  EXPECT_EQ(codeOf("repeat"), kRepeatLead);
}

}  // namespace
}  // namespace irtl::format
