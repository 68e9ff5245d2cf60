// How the decoder cuts display files into items.
#include "display/decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory_platform.h"

namespace irtl::display {
namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

std::string hex(uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// An item in short: "text 41", "repeat 61 5", "attribute 1F in 4", "user", "locate 0A 14",
// "command 06 41" (no keyword: the bytes), "raw 00".
std::string describe(const Item& item) {
  switch (item.kind) {
    case ItemKind::kText:
      return "text " + hex(item.value);
    case ItemKind::kRepeat:
      return "repeat " + hex(item.value) + " " + std::to_string(item.count);
    case ItemKind::kAttribute:
      return "attribute " + hex(item.value) + " in " + std::to_string(item.size);
    case ItemKind::kCommand: {
      std::string text = item.keyword != nullptr ? item.keyword->name : "command";
      for (size_t i = item.keyword != nullptr ? item.size - item.operands : 0u; i < item.size;
           ++i) {
        text += " " + hex(item.bytes[i]);
      }
      return text;
    }
    case ItemKind::kRaw:
      return "raw " + hex(item.value);
  }
  return "?";
}

struct Decoded {
  std::vector<std::string> items;
  std::vector<Item> raw;
  DecodeResult last = DecodeResult::kItem;
};

Decoded decodeAll(Decoder& decoder) {
  Decoded out;
  Item item;
  while ((out.last = nextItem(decoder, item)) == DecodeResult::kItem) {
    out.items.push_back(describe(item));
    out.raw.push_back(item);
  }
  return out;
}

Decoded decodeBytes(const std::string& bytes) {
  auto source = std::make_unique<ByteSource>();
  startSourceOver(*source, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Decoder decoder;
  startDecoder(decoder, *source);
  return decodeAll(decoder);
}

// The items stand for every byte once, in order: their offsets follow each other and their
// bytes are the file's.
void expectCovers(const Decoded& decoded, const std::string& bytes) {
  uint64_t offset = 0;
  for (const Item& item : decoded.raw) {
    ASSERT_EQ(item.offset, offset);
    ASSERT_GE(item.size, 1u);
    ASSERT_LE(item.size, 4u);
    ASSERT_LE(offset + item.size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.bytes), item.size),
              bytes.substr(offset, item.size))
        << "at offset " << offset;
    offset += item.size;
  }
  EXPECT_EQ(offset, bytes.size());
}

struct Case {
  const char* label;
  std::string bytes;
  std::vector<std::string> items;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Decoded decoded = decodeBytes(c.bytes);
    EXPECT_EQ(decoded.last, DecodeResult::kEnd);
    EXPECT_EQ(decoded.items, c.items);
    expectCovers(decoded, c.bytes);
  }
}

TEST(Decoder, EveryByteAlone) {
  // A lead byte at the end of the file starts no form: it stands alone.
  struct Range {
    int first;
    int last;
    std::string kind;  // "text", "raw", or the keyword of every byte in the range
  };
  const Range ranges[] = {
      {0x00, 0x00, "raw"},  {0x01, 0x01, "enter"},  {0x02, 0x02, "ckoff"}, {0x03, 0x03, "ckon"},
      {0x04, 0x04, "more"}, {0x05, 0x05, "moreon"}, {0x06, 0x06, "raw"},   {0x07, 0x07, "bell"},
      {0x08, 0x08, "bs"},   {0x09, 0x09, "tab"},    {0x0A, 0x0A, "lf"},    {0x0B, 0x0B, "moreoff"},
      {0x0C, 0x0C, "cls"},  {0x0D, 0x0D, "cr"},     {0x0E, 0x18, "raw"},   {0x19, 0x19, "repeat"},
      {0x1A, 0x1F, "raw"},  {0x20, 0x7E, "text"},   {0x7F, 0x7F, "raw"},   {0x80, 0xFF, "text"},
  };
  int next = 0;
  for (const Range& range : ranges) {
    ASSERT_EQ(range.first, next);
    for (int value = range.first; value <= range.last; ++value) {
      SCOPED_TRACE(value);
      std::string expected = range.kind;
      if (expected == "text" || expected == "raw")
        expected += " " + hex(static_cast<uint8_t>(value));
      Decoded decoded = decodeBytes(std::string(1, static_cast<char>(value)));
      EXPECT_EQ(decoded.items, std::vector<std::string>{expected});
    }
    next = range.last + 1;
  }
  EXPECT_EQ(next, 256);
}

TEST(Decoder, Repeats) {
  expectCases({
      {"as irtc stores a run", bytes({0x19, 'a', 5}), {"repeat 61 5"}},
      {"the longest run", bytes({0x19, 'a', 127}), {"repeat 61 127"}},
      // The display engine takes any count and any byte; irtc makes none of these.
      {"a count of 26", bytes({0x19, 'a', 26}), {"repeat 61 26"}},
      {"a count of 0", bytes({0x19, 'a', 0}), {"repeat 61 0"}},
      {"a repeated bracket", "\x19[\x04", {"repeat 5B 4"}},
      {"a repeated repeat code", "\x19\x19\x19", {"repeat 19 25"}},
      {"cut short: the code alone", bytes({0x19, 'a'}), {"repeat", "text 61"}},
      {"the count byte ends the form", bytes({0x19, 'a', 'b', 'c'}), {"repeat 61 98", "text 63"}},
  });
}

TEST(Decoder, Attributes) {
  expectCases({
      {"escaped, below 0x20", "\x16\x01\x10\x9F", {"attribute 1F in 4"}},
      {"escaped black", "\x16\x01\x10\x80", {"attribute 00 in 4"}},
      {"plain, from 0x20", "\x16\x01\x4E", {"attribute 4E in 3"}},
      {"plain, the top value", "\x16\x01\xFF", {"attribute FF in 3"}},
      // Forms no colour phrase produces are attributes all the same.
      {"plain below 0x20", "\x16\x01\x05", {"attribute 05 in 3"}},
      {"escape before a byte below 0x80", "\x16\x01\x10\x41", {"attribute C1 in 4"}},
      {"escape cut short", "\x16\x01\x10", {"raw 16", "enter", "raw 10"}},
      {"attribute cut short", "\x16\x01", {"raw 16", "enter"}},
  });
}

TEST(Decoder, CommandsOfEveryGroup) {
  expectCases({
      {"0x16 group", "\x16\x02\x16\x07", {"blink", "cleol"}},
      {"locate takes a row and a column", "\x16\x08\x0A\x14", {"locate 0A 14"}},
      {"locate's operands are not decoded", "\x16\x08\x06\x02", {"locate 06 02"}},
      {"locate cut short", "\x16\x08\x0A", {"raw 16", "bs", "lf"}},
      {"0x16 with a code of no keyword",
       bytes({0x16, 0x41, 0x16, 0x00}),
       {"command 16 41", "command 16 00"}},
      {"0x06 group", "\x06\x02\x06\x19\x06\x10", {"user", "ratio", "timeoff"}},
      {"0x06 with a code of no keyword", "\x06\x41", {"command 06 41"}},
      {"0x0F group", bytes({0x0F, 'M', 0x0F, 'e'}), {"store", "endcolor"}},
      {"0x0F with a code of no keyword", bytes({0x0F, 'A'}), {"command 0F 41"}},
      {"0x10 group", "\x10T\x10#", {"tfile", "vfile"}},
      {"two lead bytes",
       bytes({0x10, 'L', 'T', 0x10, 'B', '#', 0x10, 'Q', 'A', 0x10, 'X', 'E'}),
       {"tline", "vbelow", "aequal", "exclude"}},
      {"two lead bytes, a code of no keyword", "\x10LZ", {"command 10 4C 5A"}},
      {"0x10 with a code of no keyword", "\x10Z", {"command 10 5A"}},
      {"two lead bytes cut short", "\x10L", {"raw 10", "text 4C"}},
      {"percent group", "%X%d%u%s", {"hex", "decimal", "unsigned", "string"}},
      {"a percent sign before anything else is text", "%D%", {"text 25", "text 44", "text 25"}},
      {"a percent sign before a command code", "%%d", {"text 25", "decimal"}},
  });
}

TEST(Decoder, FormsAreTakenLeftToRight) {
  expectCases({
      {"a lead byte takes a lead byte as its code",
       "\x06\x16\x01\x41",
       {"ansopt", "enter", "text 41"}},
      {"the code after 0x16 is taken", "\x16\x06\x02", {"right", "ckoff"}},
      {"a repeat takes a lead byte as its byte", "\x19\x16\x05\x01", {"repeat 16 5", "enter"}},
      {"text and line ends", "Hi\r\n", {"text 48", "text 69", "cr", "lf"}},
  });
}

TEST(Decoder, EndAndEmptyFile) {
  auto source = std::make_unique<ByteSource>();
  startSourceOver(*source, nullptr, 0);
  Decoder decoder;
  startDecoder(decoder, *source);
  Item item;
  EXPECT_EQ(nextItem(decoder, item), DecodeResult::kEnd);
  EXPECT_EQ(nextItem(decoder, item), DecodeResult::kEnd);
}

// Forms reach across the blocks of the source, whatever their size, and the items are those of
// the bytes in memory.
TEST(Decoder, ReadingThroughAPlatform) {
  std::string bytes;
  const std::string forms[] = {
      "\x16\x01\x10\x9F", "\x16\x08\x01\x02", "\x10LT", "\x19 \x05", "%d", "A", "\r\n", "\x06"};
  for (size_t i = 0; bytes.size() < 3 * kSourceBlockSize; ++i) bytes += forms[(i * 7) % 8];
  const Decoded expected = decodeBytes(bytes);
  for (size_t readLimit : {size_t{1}, size_t{3}, size_t{0}}) {
    SCOPED_TRACE(readLimit);
    MemoryPlatform platform;
    platform.addFile("in.bin", bytes);
    platform.limitReadSize(readLimit);
    OpenResult open = platform.openForReading(reinterpret_cast<const uint8_t*>("in.bin"), 6,
                                              OpenMode::kAnyReadable);
    ASSERT_TRUE(open.ok());
    auto source = std::make_unique<ByteSource>();
    startSource(*source, platform, open.handle);
    Decoder decoder;
    startDecoder(decoder, *source);
    Decoded decoded = decodeAll(decoder);
    platform.close(open.handle);
    EXPECT_EQ(decoded.last, DecodeResult::kEnd);
    EXPECT_TRUE(decoded.items == expected.items);
    expectCovers(decoded, bytes);
  }
}

// Bytes fed in pieces as they are produced give the items of the same bytes in memory: a form
// cut by the end of a piece waits for the next, and one cut by the end of all is decoded as at
// the end of a file.
TEST(Decoder, BytesFedInPieces) {
  std::string bytes;
  const std::string forms[] = {
      "\x16\x01\x10\x9F", "\x16\x08\x01\x02", "\x10LT", "\x19 \x05", "%d", "A", "\r\n", "\x06"};
  for (size_t i = 0; i < 200; ++i) bytes += forms[(i * 7) % 8];
  for (const std::string& ending : {std::string(), std::string("\x16\x01\x10")}) {
    const std::string all = bytes + ending;
    const Decoded expected = decodeBytes(all);
    for (size_t piece : {size_t{1}, size_t{3}, size_t{7}, all.size()}) {
      SCOPED_TRACE(piece);
      auto source = std::make_unique<ByteSource>();
      startFedSource(*source);
      Decoder decoder;
      startDecoder(decoder, *source);
      Item item;
      EXPECT_EQ(nextItem(decoder, item), DecodeResult::kNeedBytes);
      Decoded decoded;
      for (size_t at = 0; at < all.size(); at += piece) {
        std::string copy = all.substr(at, piece);  // gone once the piece is taken
        feedSource(*source, reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
        Decoded part = decodeAll(decoder);
        EXPECT_EQ(part.last, DecodeResult::kNeedBytes);
        decoded.items.insert(decoded.items.end(), part.items.begin(), part.items.end());
        decoded.raw.insert(decoded.raw.end(), part.raw.begin(), part.raw.end());
      }
      endFeeding(*source);
      Decoded rest = decodeAll(decoder);
      decoded.items.insert(decoded.items.end(), rest.items.begin(), rest.items.end());
      decoded.raw.insert(decoded.raw.end(), rest.raw.begin(), rest.raw.end());
      EXPECT_EQ(rest.last, DecodeResult::kEnd);
      EXPECT_TRUE(decoded.items == expected.items);
      expectCovers(decoded, all);
    }
  }
}

// A failed read ends the items: those before it stand, and a form it cuts into is not guessed.
TEST(Decoder, ReadErrorEndsTheItems) {
  struct FailCase {
    const char* label;
    std::string bytes;
    uint64_t failAfter;
    std::vector<std::string> items;
  };
  const FailCase cases[] = {
      {"at the start", "ABC", 0, {}},
      {"between items", "ABCD", 2, {"text 41", "text 42"}},
      {"inside a form", "A\x16\x01\x10\x9F", 3, {"text 41"}},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryPlatform platform;
    platform.addFile("in.bin", c.bytes);
    platform.limitReadSize(1);
    platform.failRead("in.bin", c.failAfter);
    OpenResult open = platform.openForReading(reinterpret_cast<const uint8_t*>("in.bin"), 6,
                                              OpenMode::kAnyReadable);
    ASSERT_TRUE(open.ok());
    auto source = std::make_unique<ByteSource>();
    startSource(*source, platform, open.handle);
    Decoder decoder;
    startDecoder(decoder, *source);
    Decoded decoded = decodeAll(decoder);
    platform.close(open.handle);
    EXPECT_EQ(decoded.last, DecodeResult::kReadError);
    EXPECT_EQ(decoded.items, c.items);
    Item item;
    EXPECT_EQ(nextItem(decoder, item), DecodeResult::kReadError) << "a failure stays";
  }
}

}  // namespace
}  // namespace irtl::display
