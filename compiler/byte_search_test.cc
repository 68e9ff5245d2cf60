// The byte searches in the forms this build uses (the SSE2 ones where the processor has them)
// against their portable forms: they must give the same answer for every start and end. The
// buffers put runs and brackets at every distance from the start, so that they fall on each edge
// of the blocks and windows that the SSE2 forms read, and the bytes past the end vary as the
// rest do.
#include "compiler/byte_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace irtl::compiler {
namespace {

// The forms in use; where they are the portable ones, the checks hold them to themselves.
namespace search = chosen_search;

// The bytes a search may look at, then room for what the SSE2 forms read past them.
constexpr size_t kData = 192;
constexpr size_t kSlack = 80;
// How far past the start an end stands: beyond two windows and several blocks.
constexpr size_t kReach = 140;

using Buffer = std::vector<uint8_t>;

// Text with no two equal bytes side by side and no "[" or "]", with `count` copies of `byte`
// from `at` on.
Buffer withRun(size_t at, size_t count, uint8_t byte) {
  Buffer buffer(kData + kSlack);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>('a' + i % 7);
  for (size_t i = at; i < at + count && i < buffer.size(); ++i) buffer[i] = byte;
  return buffer;
}

// Stretches of equal bytes of random lengths, mostly short, of a few byte values.
Buffer randomText(std::mt19937& random) {
  const uint8_t kBytes[] = {'a', 'b', '[', ']', ' ', 0x00, 0x19, 0xFF};
  std::uniform_int_distribution<size_t> pick(0, sizeof kBytes - 1);
  std::uniform_int_distribution<int> kind(0, 19);
  std::uniform_int_distribution<size_t> longer(0, 70);
  Buffer buffer;
  while (buffer.size() < kData + kSlack) {
    int k = kind(random);
    size_t length = k < 12 ? 1 : k < 15 ? 2 + k % 2 : k < 17 ? 4 + k % 2 : 6 + longer(random);
    buffer.insert(buffer.end(), length, kBytes[pick(random)]);
  }
  buffer.resize(kData + kSlack);
  return buffer;
}

// Every start from `firstAt` to `lastAt` and every end up to kReach past it.
void checkSearches(const Buffer& b, size_t firstAt, size_t lastAt) {
  const uint8_t* p = b.data();
  for (size_t at = firstAt; at <= lastAt; ++at) {
    for (size_t end = at; end <= at + kReach && end <= kData; ++end) {
      for (uint8_t byte : {b[at], uint8_t{'a'}}) {
        ASSERT_EQ(search::skipRun(p, at, end, byte), portable::skipRun(p, at, end, byte))
            << "from " << at << " to " << end << " over " << int{byte};
      }
      ASSERT_EQ(search::findBracket(p, at, end), portable::findBracket(p, at, end))
          << "from " << at << " to " << end;
      ASSERT_EQ(search::skipPlainText(p, at, end), portable::skipPlainText(p, at, end))
          << "from " << at << " to " << end;
    }
  }
}

void checkWindowsAndShortTexts(const Buffer& b) {
  const uint8_t* p = b.data();
  for (size_t at = 0; at + kTextWindowReads <= kData; ++at) {
    TextWindow fast = search::textWindowAt(p + at);
    TextWindow plain = portable::textWindowAt(p + at);
    ASSERT_EQ(fast.equalNext, plain.equalNext) << "window at " << at;
    ASSERT_EQ(fast.brackets, plain.brackets) << "window at " << at;
    for (size_t available = 0; available <= kShortText; ++available) {
      ASSERT_EQ(search::closerAt(p + at, available), portable::closerAt(p + at, available))
          << "text at " << at << ", " << available << " bytes";
    }
  }
  // A copy that differs in one byte, before, at and past each length.
  for (size_t at : {size_t{0}, size_t{1}, size_t{17}}) {
    for (size_t differs = 0; differs <= kShortText; ++differs) {
      Buffer other(b);
      other[at + differs] ^= 0x20;
      for (size_t length = 0; length <= kShortText; ++length) {
        ASSERT_EQ(search::sameText(p + at, other.data() + at, length),
                  portable::sameText(p + at, other.data() + at, length))
            << "text at " << at << ", length " << length << ", differing at " << differs;
      }
    }
  }
}

// Runs of every length around the block and window sizes.
constexpr size_t kRunLengths[] = {1, 2, 3, 4, 5, 15, 16, 17, 31, 32, 33, 63, 64, 65, 66, 127};
// Runs of a plain byte, of "[" (alone: a bracket) and of "]".
constexpr uint8_t kRunBytes[] = {'z', '[', ']'};

// Each run starting at every distance from the start.
TEST(ByteSearchTest, RunsAndBracketsAtEveryEdge) {
  for (uint8_t byte : kRunBytes) {
    for (size_t length : kRunLengths) {
      for (size_t start = 0; start <= 100; ++start) {
        SCOPED_TRACE(testing::Message() << length << " x " << byte << " at " << start);
        checkSearches(withRun(start, length, byte), 0, 1);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(ByteSearchTest, RandomText) {
  std::mt19937 random(0x1D5EA2C4);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(testing::Message() << "buffer " << round);
    checkSearches(randomText(random), 0, 40);
    if (HasFatalFailure()) return;
  }
}

// Each window and short text from every start before and over a run, and over random text.
TEST(ByteSearchTest, WindowsAndShortTexts) {
  for (uint8_t byte : kRunBytes) {
    for (size_t length : kRunLengths) {
      SCOPED_TRACE(testing::Message() << length << " x " << byte);
      checkWindowsAndShortTexts(withRun(70, length, byte));
      if (HasFatalFailure()) return;
    }
  }
  std::mt19937 random(0x7E47);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(testing::Message() << "buffer " << round);
    checkWindowsAndShortTexts(randomText(random));
    if (HasFatalFailure()) return;
  }
}

// The padded copy of every short text, the brackets around every token text and every short
// stretch, from every start before and over a run, and over random text.
void checkShortCopiesAndStretches(const Buffer& b) {
  const uint8_t* p = b.data();
  for (size_t at = 0; at + kShortText <= kData; ++at) {
    for (size_t length = 0; length <= kShortText; ++length) {
      uint8_t fast[kShortText], plain[kShortText];
      std::memset(fast, 0xA5, sizeof fast);
      std::memset(plain, 0x5A, sizeof plain);
      search::copyShortText(p + at, length, fast);
      portable::copyShortText(p + at, length, plain);
      ASSERT_EQ(std::memcmp(fast, plain, kShortText), 0)
          << "text at " << at << ", length " << length;
    }
    TokenMarks fastMarks = search::tokenMarksAt(p + at);
    TokenMarks plainMarks = portable::tokenMarksAt(p + at);
    ASSERT_EQ(fastMarks.closers, plainMarks.closers) << "marks at " << at;
    ASSERT_EQ(fastMarks.openers, plainMarks.openers) << "marks at " << at;
    ShortStretch fast = search::shortStretchAt(p + at);
    ShortStretch plain = portable::shortStretchAt(p + at);
    ASSERT_EQ(fast.brackets, plain.brackets) << "stretch at " << at;
    ASSERT_EQ(fast.equalNext, plain.equalNext) << "stretch at " << at;
  }
}

TEST(ByteSearchTest, ShortCopiesAndStretches) {
  for (uint8_t byte : kRunBytes) {
    for (size_t length : kRunLengths) {
      SCOPED_TRACE(testing::Message() << length << " x " << byte);
      checkShortCopiesAndStretches(withRun(70, length, byte));
      if (HasFatalFailure()) return;
    }
  }
  std::mt19937 random(0x5C0F);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(testing::Message() << "buffer " << round);
    checkShortCopiesAndStretches(randomText(random));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace irtl::compiler
