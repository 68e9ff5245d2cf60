// The scan loop over plain text: runs and their three-byte repeat sequences, bytes with no
// meaning of their own, short reads, and the output byte counter over both passes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "compiler/compile_for_test.h"
#include "testkit/stored_text.h"

namespace irtl::compiler::test {
namespace {

using testkit::storedText;

struct Case {
  const char* name;
  std::string source;
  std::string output;
};

void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    expectCompleted(compileFile(c->source), c->output);
  }
}

TEST(ScanLoopTest, RunEncoding) {
  const Case cases[] = {
      {"1 x a", "a", "a"},
      {"2 x a", "aa", "aa"},
      {"3 x a", "aaa", "aaa"},
      {"4 x a", times("a", 4), bytes({0x19, 'a', 0x04})},
      {"5 x a", times("a", 5), bytes({0x19, 'a', 0x05})},
      {"25 x a", times("a", 25), bytes({0x19, 'a', 0x19})},
      {"26 x a", times("a", 26), bytes({'a', 0x19, 'a', 0x19})},
      {"27 x a", times("a", 27), bytes({0x19, 'a', 0x1B})},
      {"127 x a", times("a", 127), bytes({0x19, 'a', 0x7F})},
      {"128 x a", times("a", 128), bytes({0x19, 'a', 0x7F, 'a'})},
      {"129 x a", times("a", 129), bytes({0x19, 'a', 0x7F, 'a', 'a'})},
      {"130 x a", times("a", 130), bytes({0x19, 'a', 0x7F, 'a', 'a', 'a'})},
      {"131 x a", times("a", 131), bytes({0x19, 'a', 0x7F, 0x19, 'a', 0x04})},
      {"153 x a", times("a", 153), bytes({0x19, 'a', 0x7F, 'a', 0x19, 'a', 0x19})},
      {"254 x a", times("a", 254), bytes({0x19, 'a', 0x7F, 0x19, 'a', 0x7F})},
      {"300 blanks", times(" ", 300),
       bytes({0x19, 0x20, 0x7F, 0x19, 0x20, 0x7F, 0x19, 0x20, 0x2E})},
      {"4 x a, a token, 4 x a", "aaaa[cls]aaaa", bytes({0x19, 'a', 0x04, 0x0C, 0x19, 'a', 0x04})},
      {"runs one after another", "aaaabbbbbcc",
       bytes({0x19, 'a', 0x04, 0x19, 'b', 0x05, 'c', 'c'})},
      {"a run after single bytes", "xyzzzzzz", bytes({'x', 'y', 0x19, 'z', 0x06})},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(ScanLoopTest, EveryByteIsPlainData) {
  const Case cases[] = {
      {"single 0x19", bytes({'x', 0x19, 'y'}), bytes({'x', 0x19, 'y'})},
      {"a repeat sequence in the text is not read as one", bytes({0x19, 'a', 0x04}),
       bytes({0x19, 'a', 0x04})},
      {"run of 0x19", times(bytes({0x19}), 4), bytes({0x19, 0x19, 0x04})},
      {"0x1A does not end the input", bytes({'a', 0x1A, 'b', 0x1A}) + "cd",
       bytes({'a', 0x1A, 'b', 0x1A, 'c', 'd'})},
      {"run of 0x1A", times(bytes({0x1A}), 5), bytes({0x19, 0x1A, 0x05})},
      {"26 x 0x1A", times(bytes({0x1A}), 26), bytes({0x1A, 0x19, 0x1A, 0x19})},
      {"NUL bytes", bytes({0x00, 'a', 0x00, 0x00, 0x00, 0x00}),
       bytes({0x00, 'a', 0x19, 0x00, 0x04})},
      {"0xFF bytes", times(bytes({0xFF}), 7), bytes({0x19, 0xFF, 0x07})},
      {"line ends", "a\r\nb\r\n\n\n\n\n", bytes({'a', 0x0D, 0x0A, 'b', 0x0D, 0x19, 0x0A, 0x05})},
      {"TABs", "\t\t\t\t", bytes({0x19, 0x09, 0x04})},
      {"closing brackets", "]]]]]", bytes({0x19, ']', 0x05})},
      {"CR LF pairs are no run", "\r\n\r\n\r\n\r\n", "\r\n\r\n\r\n\r\n"},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(ScanLoopTest, RunsAtTheEndAndAroundTokens) {
  const Case cases[] = {
      {"run at the very end", "ab" + times("z", 10), bytes({'a', 'b', 0x19, 'z', 0x0A})},
      {"127 at the very end", "q" + times("z", 127), bytes({'q', 0x19, 'z', 0x7F})},
      {"empty token splits a run", "aaaa[]aaaa", bytes({0x19, 'a', 0x04, 0x19, 'a', 0x04})},
      {"two halves of a run stay literal", "aa[]aa", "aaaa"},
      {"a blank token splits a run", "aa[ ]aa", "aaaa"},
      {"a comment splits a run", "aaa[comment x]aaa", "aaaaaa"},
      {"a definition splits a run", "aa[/x]aa", "aaaa"},
      {"token bytes join no run", "AA[65]AA", "AAAAA"},
      {"run then token then run of another byte", "bbbb[cls]cccc",
       bytes({0x19, 'b', 0x04, 0x0C, 0x19, 'c', 0x04})},
      {"literal bracket splits a run", "aa[[aa", "aa[aa"},
      {"a run cut by the end of input inside a token", "aaaa[abc",
       bytes({0x19, 'a', 0x04}) + "[abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome run = compileFile(c.source);
    EXPECT_EQ(run.exitCode, kExitCompleted);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(ScanLoopTest, RunsAndTokensAtEveryPlaceInLongText) {
  // Long text is encoded many bytes at a time, in windows at fixed places from where a stretch
  // of equal bytes starts (here: after the first run). Runs of every kind of length, short
  // stretches and a token stand at every place around the windows' edges, output blocks end
  // at every place around them, and reads end in the middle of the text or not at all.
  const size_t lengths[] = {2, 3, 4, 5, 25, 26, 27, 62, 63, 64, 65, 66, 127, 128, 131, 200};
  for (size_t readLimit : {0, 250}) {
    for (size_t length : lengths) {
      for (size_t offset = 0; offset < 140; ++offset) {
        for (size_t prefix : {size_t{0}, 1000 - offset % 61}) {
          const std::string head = pattern(prefix) + "yyyy" + pattern(offset) +
                                   std::string(length, '-') + pattern(300 - offset);
          const std::string tail =
              pattern(offset % 70) + "bbb" + pattern(250) + std::string(length, '*') + "x";
          const std::string stored = storedText(head) + "\x0C" + storedText(tail);
          MemoryPlatform platform;
          platform.limitReadSize(readLimit);
          Outcome run = compileFile(platform, head + "[cls]" + tail);
          if (run.output != stored || run.exitCode != kExitCompleted) {
            ADD_FAILURE() << "reads of " << readLimit << ", runs of " << length << " after "
                          << offset << " bytes, " << prefix << " bytes before";
            return;
          }
          // One write for each block of 1024 bytes, the last one short; and the banner and
          // the closing message.
          EXPECT_EQ(platform.writeCallCount(), (stored.size() + 1023) / 1024 + 2);
        }
      }
    }
  }
}

TEST(ScanLoopTest, StretchesBetweenRememberedTokens) {
  // Remembered tokens that follow closely are given again in a loop of their own, which puts
  // out the short stretches between them itself: every stretch up to beyond its reach (32
  // bytes), with a run of every length at every place in it, and runs of 26, and a stretch
  // that the end of a read cuts.
  // White on blue is attribute 0x1F, which stands escaped: 0x10 and the attribute with bit 7.
  const std::string kWhiteOnBlue = bytes({0x16, 0x01, 0x10, 0x9F});
  std::string source = "[cls]";
  std::string stored = "\x0C";
  auto add = [&](const std::string& stretch, const std::string& token, const std::string& bytes) {
    source += stretch + token;
    stored += storedText(stretch) + bytes;
  };
  for (size_t length = 0; length <= 40; ++length) {
    add(pattern(length), "[cls]", "\x0C");
    for (size_t run = 2; run <= length; ++run) {
      for (size_t at = 0; at + run <= length; ++at) {
        std::string stretch = pattern(length, "xyz");
        stretch.replace(at, run, std::string(run, 'q'));
        add(stretch, at % 2 == 0 ? "[cls]" : "[white on blue]",
            at % 2 == 0 ? "\x0C" : kWhiteOnBlue);
      }
    }
  }
  add(std::string(26, ' '), "[cls]", "\x0C");
  add("ab" + std::string(26, ' ') + "c", "[cls]", "\x0C");
  add(times("ab  ", 8), "[cls]", "\x0C");
  for (size_t readLimit : {0, 1, 7, 100}) {
    SCOPED_TRACE(testing::Message() << "reads of " << readLimit);
    MemoryPlatform platform;
    platform.limitReadSize(readLimit);
    expectCompleted(compileFile(platform, source), stored);
  }
}

TEST(ScanLoopTest, EmptyInput) {
  expectCompleted(compileFile(""), "");
}

TEST(ScanLoopTest, InputsAroundOneBufferWithShortReads) {
  const size_t sizes[] = {1023, 1024, 1025, 2048, 2049};
  const size_t limits[] = {0, 1, 7, 1000};
  for (size_t size : sizes) {
    for (size_t limit : limits) {
      SCOPED_TRACE(testing::Message() << size << " bytes, reads of at most " << limit);
      MemoryPlatform platform;
      platform.limitReadSize(limit);
      expectCompleted(compileFile(platform, pattern(size)), pattern(size));
    }
  }
}

TEST(ScanLoopTest, RunsAndTokensAcrossShortReads) {
  // Reads of one byte: every run and token is assembled across reads.
  MemoryPlatform platform;
  platform.limitReadSize(1);
  expectCompleted(compileFile(platform, "aaaaa[cls]bb[red on blue]" + times("c", 130)),
                  bytes({0x19, 'a', 0x05, 0x0C, 'b', 'b', 0x16, 0x01, 0x10, 0x94, 0x19, 'c', 0x7F,
                         'c', 'c', 'c'}));
}

TEST(ScanLoopTest, RunsAcrossBufferBoundaries) {
  // 1020 plain bytes, then a run of 10 over the end of the first input buffer; its repeat
  // sequence straddles the first output buffer's end.
  std::string source = pattern(1020) + times("z", 10) + "end";
  expectCompleted(compileFile(source), pattern(1020) + bytes({0x19, 'z', 0x0A}) + "end");
  MemoryPlatform platform;
  platform.limitReadSize(3);
  expectCompleted(compileFile(platform, source), pattern(1020) + bytes({0x19, 'z', 0x0A}) + "end");
}

TEST(ScanLoopTest, SizingPassCountsWhatTheWritingPassWrites) {
  // A label defined at the end and referenced at the start holds the whole output's length,
  // which only the sizing pass can know when the reference is written.
  std::string text = pattern(1020) + times(" ", 300);
  Outcome run = compileFile("[end]" + text + "[/end]");
  std::string compressed =
      pattern(1020) + bytes({0x19, 0x20, 0x7F, 0x19, 0x20, 0x7F, 0x19, 0x20, 0x2E});
  expectCompleted(run, digits5(5 + 1020 + 9) + compressed);
}

TEST(ScanLoopTest, OutputLargerThan64KiB) {
  // Both counters go past 16 bits.
  std::string text = pattern(70000);
  Outcome run = compileFile("[end]" + text + "[/end]x[end]");
  expectCompleted(run, "70005" + text + "x70005");
}

TEST(ScanLoopTest, SizingPassPastTheLastLabelPosition) {
  // From an output position of 100,000 on, the sizing pass no longer counts plain text: every
  // definition there gets no value whatever the count. What is met there must still do all it
  // does, and the positions just before must stay exact. t is 99,990 bytes without a run.
  const std::string t = pattern(99990);
  const std::string data = pattern(20, "0123456789");
  struct Edge {
    const char* name;
    std::string source;
    std::string output;
    std::string warnings;  // of both passes
  };
  const Edge edges[] = {
      {"a run that takes the text past 100,000 bytes but the output only to 99,993",
       t + std::string(20, 'a') + "[/x]" + "[x]", t + bytes({0x19, 'a', 20}) + "99993", ""},
      {"text that goes from 99,999 to 100,000", t + pattern(9) + "[/a]x[/b]y[a][b]",
       t + pattern(9) + "xy99999" + kUndefined, labelBeyond("b")},
      {"a copy that crosses 100,000", t + "[/before][copy data][/after][before][after]",
       t + data + "99990" + kUndefined, labelBeyond("after")},
      {"an include that crosses 100,000", t + "[include sub][inner][outer]",
       t + pattern(9, "0123456789") + pattern(11, "0123456789") + "99999" + kUndefined,
       labelBeyond("outer")},
      {"warnings after it, in both passes", t + data + "[7 cls][include none][copy none]",
       t + data + "[7 cls]",
       unrecognised("7 cls]") + cannotOpen("none") + cannotOpen("none") + unrecognised("7 cls]") +
           cannotOpen("none") + cannotOpen("none")},
      {"remembered tokens after it, then a label", t + data + "[cls][red][cls]x[red][/z][z]",
       t + data + bytes({0x0C, 0x16, 0x01, 0x10, 0x84, 0x0C}) + "x" +
           bytes({0x16, 0x01, 0x10, 0x84}) + kUndefined,
       labelBeyond("z")},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    MemoryPlatform platform;
    platform.addFile("data", data);
    platform.addFile(
        "sub", pattern(9, "0123456789") + "[/inner]" + pattern(11, "0123456789") + "[/outer]");
    expectCompleted(compileFile(platform, edge.source), edge.output, edge.warnings);
  }
}

TEST(ScanLoopTest, ReadErrorsPastTheLastLabelPosition) {
  // Reads fail after 100,000 bytes: in the main input, and in an included and a copied file.
  // The sizing pass fails there as it would counting every byte: no display file is made.
  const std::string t = pattern(150000);
  struct Failure {
    const char* file;
    std::string source;
  };
  const Failure failures[] = {
      {kInputName, t + "[cls]" + t},
      {"sub", t + "[include sub]"},
      {"data", t + "[copy data]"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.file);
    MemoryPlatform platform;
    platform.addFile("sub", pattern(5000));
    platform.addFile("data", pattern(5000));
    platform.failRead(failure.file, failure.file == std::string(kInputName) ? 200000 : 3000);
    Outcome run = compileFile(platform, failure.source);
    EXPECT_TRUE(run.banner);
    EXPECT_EQ(run.exitCode, kExitReadError);
    EXPECT_EQ(run.messages, kReadError);
    EXPECT_FALSE(run.outputExists);
    EXPECT_EQ(run.openHandles, 0u);
  }
}

}  // namespace
}  // namespace irtl::compiler::test
