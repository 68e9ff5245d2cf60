// What a translation looks like, byte for byte: the tokens, their lines and the size line.
#include "translator/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/output_sink.h"
#include "translator/test_support.h"

namespace irtl {
namespace {

using translator::headerToken;
using translator::runWith;
using translator::trailerToken;

// Translates `bytes`, held as `name`, into a named output file and returns that file.
std::string translateFile(const std::string& name, const std::string& bytes, size_t readLimit = 0) {
  MemoryPlatform platform;
  platform.addFile(name, bytes);
  platform.limitReadSize(readLimit);
  EXPECT_EQ(runWith(platform, {"bin2irtl", name, "OUT.IRT"}), 0);
  EXPECT_EQ(platform.stdoutBytes(), translator::kBanner);
  const std::string* out = platform.file("OUT.IRT");
  return out == nullptr ? std::string() : *out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(Translation, SampleOfThreeBytes) {
  EXPECT_EQ(translateFile("C:\\X\\ABC.TXT", "ABC"),
            "[comment\r\n"
            "\r\n"
            "\t* * * * * abc.txt * * * * *\r\n"
            "\r\n"
            "Converted from binary into IRTL code.\r\n"
            "][ 65][ 66][ 67][\r\n"
            "comment - end of binary file. Use in an IRTL program.\r\n"
            "Compile with IRTC, version 1.04 or later.\r\n"
            "\r\n"
            "Size of binary file abc.txt: 3 (hex 3) bytes]");
}

std::string bytesFrom1To(int last) {
  std::string bytes;
  for (int value = 1; value <= last; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

struct LayoutCase {
  const char* label;
  std::string input;
  // Everything between the header's "]" and the trailer's "[".
  std::string tokens;
  // The lengths of the lines from the header's "]" to the trailer's "[".
  std::vector<size_t> lineLengths;
};

TEST(Translation, ByteLinesAndSplitTokens) {
  const std::string first15 =
      "[  1][  2][  3][  4][  5][  6][  7][  8][  9][ 10][ 11][ 12][ 13][ 14][ 15]";
  const std::string from17To30 =
      "[ 17][ 18][ 19][ 20][ 21][ 22][ 23][ 24][ 25][ 26][ 27][ 28][ 29][ 30]";
  const std::vector<LayoutCase> cases = {
      {"empty input", "", "", {2}},
      {"15 bytes", bytesFrom1To(15), first15, {77}},
      {"16 bytes", bytesFrom1To(16), first15 + "[\r\n 16]", {77, 5}},
      {"30 bytes", bytesFrom1To(30), first15 + "[\r\n 16]" + from17To30, {77, 75}},
      {"31 bytes", bytesFrom1To(31), first15 + "[\r\n 16]" + from17To30 + "[\r\n 31]", {77, 75, 5}},
      {"bytes that end lines or files elsewhere",
       std::string("\x00\x0D\x0A\x1A\xFF", 5),
       "[  0][ 13][ 10][ 26][255]",
       {27}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string header = headerToken("in.bin");
    std::string out = translateFile("IN.BIN", c.input);
    ASSERT_GT(out.size(), header.size());
    EXPECT_EQ(out.substr(0, header.size()), header);
    size_t trailer = out.find("[\r\ncomment - end of binary file.");
    ASSERT_NE(trailer, std::string::npos);
    EXPECT_EQ(out.substr(header.size(), trailer - header.size()), c.tokens);

    // From the header's "]" to the trailer's "[" inclusive.
    std::vector<std::string> lines =
        splitLines(out.substr(header.size() - 1, trailer + 1 - (header.size() - 1)));
    std::vector<size_t> lengths;
    for (const std::string& line : lines) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lineLengths);
  }
}

TEST(Translation, SizeLineInDecimalAndUpperCaseHex) {
  struct SizeCase {
    size_t size;
    const char* decimal;
    const char* hex;
  };
  const SizeCase cases[] = {
      {0, "0", "0"},
      {3, "3", "3"},
      {255, "255", "FF"},
      {256, "256", "100"},
      {65536, "65536", "10000"},
      {703710, "703710", "ABCDE"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    std::string out = translateFile("C:\\DATA\\LOGO.BIN", std::string(c.size, 'x'));
    std::string trailer = trailerToken("logo.bin", c.decimal, c.hex);
    ASSERT_GE(out.size(), trailer.size());
    EXPECT_EQ(out.substr(out.size() - trailer.size()), trailer);
  }
}

// Sizes of 2^32 bytes and more are written straight through the trailer writer: making such
// an input in memory would cost gigabytes.
TEST(Translation, SizeLineKeepsAllSixtyFourBits) {
  struct SizeCase {
    uint64_t size;
    const char* decimal;
    const char* hex;
  };
  const SizeCase cases[] = {
      {4294967295u, "4294967295", "FFFFFFFF"},
      {4294967296u, "4294967296", "100000000"},
      {1099511627775u, "1099511627775", "FFFFFFFFFF"},
      {18446744073709551615u, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.decimal);
    MemoryPlatform platform;
    std::vector<uint8_t> block(65536);
    toolkit::OutputSink sink;
    toolkit::startSink(sink, platform, kStdoutHandle, block.data(), block.size());
    translator::Layout layout;
    layout.byteCount = c.size;
    translator::writeTrailer(sink, "big.bin", layout);
    ASSERT_TRUE(toolkit::flushSink(sink));
    EXPECT_EQ(platform.stdoutBytes(), trailerToken("big.bin", c.decimal, c.hex));
  }
}

// The value of the "%3u]" at `p`: up to three digits right-aligned in blanks, then "]".
// -1 for anything else.
int tokenValue(const std::string& tokens, size_t p) {
  if (p + 4 > tokens.size() || tokens[p + 3] != ']') return -1;
  int value = 0;
  bool digitsBegun = false;
  for (size_t i = p; i < p + 3; ++i) {
    char c = tokens[i];
    if (c == ' ' && !digitsBegun) continue;
    if (c < '0' || c > '9') return -1;
    if (c == '0' && !digitsBegun && i != p + 2) return -1;  // no zero padding
    digitsBegun = true;
    value = value * 10 + (c - '0');
  }
  return digitsBegun && value <= 255 ? value : -1;
}

// Reads the byte part of a large translation back by the token rules and checks its layout:
// every byte once and in order, splits exactly at bytes 16, 31, 46 and so on, no line of 78
// characters or more.
TEST(Translation, LargeInputKeepsItsLineLayout) {
  const std::string input = translator::pseudoRandomBytes(200003, 7);
  // Whole blocks, and short reads that must not end the input early.
  for (size_t readLimit : {size_t{0}, size_t{7}, size_t{65535}}) {
    SCOPED_TRACE(readLimit);
    std::string out = translateFile("BIG.BIN", input, readLimit);
    std::string header = headerToken("big.bin");
    std::string trailer = trailerToken("big.bin", "200003", "30D43");
    ASSERT_GT(out.size(), header.size() + trailer.size());
    ASSERT_EQ(out.substr(0, header.size()), header);
    ASSERT_EQ(out.substr(out.size() - trailer.size()), trailer);
    std::string tokens = out.substr(header.size(), out.size() - header.size() - trailer.size());

    std::string bytes;
    std::vector<size_t> splits;  // 1-based numbers of the bytes whose token is split
    size_t column = 1;           // the header's "]"
    size_t longest = 0;
    size_t p = 0;
    bool wellFormed = true;
    while (p < tokens.size() && wellFormed) {
      wellFormed = tokens[p] == '[';
      ++p;
      ++column;
      if (tokens.compare(p, 2, "\r\n") == 0) {
        longest = std::max(longest, column);
        splits.push_back(bytes.size() + 1);
        p += 2;
        column = 0;
      }
      int value = tokenValue(tokens, p);
      wellFormed = wellFormed && value >= 0;
      if (wellFormed) bytes.push_back(static_cast<char>(value));
      p += 4;
      column += 4;
    }
    ASSERT_TRUE(wellFormed) << "near offset " << p;
    // The trailer's "[" ends the last byte line.
    longest = std::max(longest, column + 1);
    EXPECT_EQ(bytes, input);
    EXPECT_LT(longest, 78u);

    std::vector<size_t> expectedSplits;
    for (size_t n = 16; n <= input.size(); n += 15) expectedSplits.push_back(n);
    EXPECT_EQ(splits, expectedSplits);
  }
}

}  // namespace
}  // namespace irtl
