// The translation of any file compiles back into exactly that file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/irtc.h"
#include "platform/memory_platform.h"
#include "translator/bin2irtl.h"
#include "translator/test_support.h"

namespace irtl {
namespace {

// Translates `bytes` held as `name` into T.IRT, compiles that into BACK.BIN and returns it.
std::string roundTrip(const std::string& name, const std::string& bytes) {
  MemoryPlatform platform;
  platform.addFile(name, bytes);
  EXPECT_EQ(translator::runWith(platform, {"bin2irtl", name, "T.IRT"}), 0);
  const std::string tail = "T.IRT BACK.BIN";
  EXPECT_EQ(runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size()),
            kExitCompleted)
      << platform.stderrBytes();
  const std::string* back = platform.file("BACK.BIN");
  EXPECT_NE(back, nullptr);
  return back == nullptr ? std::string() : *back;
}

TEST(RoundTrip, EveryByteValueAlone) {
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const std::string bytes(1, static_cast<char>(value));
    EXPECT_EQ(roundTrip("ONE.BIN", bytes), bytes);
  }
}

TEST(RoundTrip, BytesTheCompilerTreatsSpecially) {
  std::string everyValue;
  for (int value = 0; value < 256; ++value) everyValue.push_back(static_cast<char>(value));
  struct Case {
    const char* label;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"every value in order, twice", everyValue + everyValue},
      // Runs of identical bytes come from tokens, so none may be compressed.
      {"runs", std::string(300, 'A') + std::string(5, '\0') + std::string(1000, '\x19')},
      {"brackets and line ends", "[[]]\r\n\n\r[comment]\x1A\x1A\x1A\x1A"},
      {"bracket text", "[ 65][cls][/start][start]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(roundTrip("MIXED.BIN", c.bytes), c.bytes);
  }
}

TEST(RoundTrip, PseudoRandomFilesOfManySizes) {
  const size_t sizes[] = {0,    1,    14,   15,    16,    17,    29,    30,    31,
                          1023, 1024, 1025, 65535, 65536, 65537, 99999, 200000};
  uint32_t seed = 1;
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string bytes = translator::pseudoRandomBytes(size, seed++);
    EXPECT_EQ(roundTrip("RANDOM.BIN", bytes), bytes);
  }
}

TEST(RoundTrip, NamesThatWouldEndACommentToken) {
  const std::string bytes = translator::pseudoRandomBytes(100, 42);
  for (const char* name : {"PIC]1.DAT", "C:\\A]B\\X]]Y.BIN", "]", "A]B[C].BIN"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(roundTrip(name, bytes), bytes);
  }
}

TEST(RoundTrip, LargeRealFile) {
  // This test program itself: a real file well over 64 KiB in every build type.
  std::ifstream program("/proc/self/exe", std::ios::binary);
  ASSERT_TRUE(program.good());
  const std::string bytes((std::istreambuf_iterator<char>(program)),
                          std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 65536u);
  EXPECT_TRUE(roundTrip("ROUND_TRIP_TESTS", bytes) == bytes)
      << "the program did not come back whole";
}

}  // namespace
}  // namespace irtl
