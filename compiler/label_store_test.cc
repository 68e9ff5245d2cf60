// The label store: definitions and references over the two passes, names, a store larger than
// one block, label memory that runs out, and positions that no longer fit five digits.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "compiler/compile_for_test.h"

namespace irtl::compiler::test {
namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string source;
  std::string fileOutput;     // two passes: forward references hold their values
  std::string consoleOutput;  // one pass: forward references hold "?????"
};

void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    {
      SCOPED_TRACE("file input");
      expectCompleted(compileFile(c->source), c->fileOutput);
    }
    {
      SCOPED_TRACE("console input");
      expectCompleted(compileConsole(c->source), c->consoleOutput);
    }
  }
}

TEST(LabelStoreTest, DefinitionsAndReferences) {
  const Case cases[] = {
      {"definition at the start", "[/start]ab[start]", "ab00000", "ab00000"},
      {"the road of one source file", "[/start][cls]Hi [user]!\r\n-----[start]",
       "\x0CHi " + bytes({0x06, 0x02}) + "!\r\n" + bytes({0x19, '-', 0x05}) + "00000",
       "\x0CHi " + bytes({0x06, 0x02}) + "!\r\n" + bytes({0x19, '-', 0x05}) + "00000"},
      {"forward reference", "[end]ab[/end][end]", "00007ab00007", kUndefined + "ab00007"},
      {"never defined", "x[nowhere]y", "x?????y", "x?????y"},
      {"two definitions: the first wins", "a[/two]bc[/two][two]", "abc00001", "abc00001"},
      {"a second definition before the first reference", "[two]a[/two]bc[/two]", "00006abc",
       kUndefined + "abc"},
      {"case of A to Z is folded", "ab[/Here]c[HERE][here][hErE]", "abc000020000200002",
       "abc000020000200002"},
      {"a word before the mark is a reference", "x[abc /][abc]", "x" + kUndefined + kUndefined,
       "x" + kUndefined + kUndefined},
      {"a defined word before the mark", "[/abc]x[abc /]", "x00000", "x00000"},
      {"the mark inside a word belongs to it", "x[abc/][abc]", "x" + kUndefined, "x" + kUndefined},
      {"the mark after a word belongs to it", "[/abc/]x[/abc][abc]", "x00001", "x00001"},
      {"one mark defines every later word", "xy[/a b][a][b]", "xy0000200002", "xy0000200002"},
      {"a reference before the mark emits first", "q[/x][x /y]z[y]", "q00001z00006",
       "q00001z00006"},
      {"the mark anywhere before the word", "ab[c / d]e[c][d]",
       "ab" + kUndefined + "e" + kUndefined + "00007",
       "ab" + kUndefined + "e" + kUndefined + "00007"},
      {"reference bytes come before the command bytes", "[/lab]x[blink lab]",
       "x00000" + bytes({0x16, 0x02}), "x00000" + bytes({0x16, 0x02})},
      {"a forward reference in a colour token", "[red lab][/lab]",
       "00009" + bytes({0x16, 0x01, 0x10, 0x84}), kUndefined + bytes({0x16, 0x01, 0x10, 0x84})},
      {"a definition in a command token", "ab[cls /lab][lab]",
       "ab\x0C"
       "00002",
       "ab\x0C"
       "00002"},
      {"a definition counts the references before it", "[a b /c]x[c]",
       kUndefined + kUndefined + "x00010", kUndefined + kUndefined + "x00010"},
      {"placeholder bytes join no run", "??[undefined]", "???????", "???????"},
      {"digits of a reference join no run", "[/p]0000[p][p]",
       bytes({0x19, '0', 0x04}) + "0000000000", bytes({0x19, '0', 0x04}) + "0000000000"},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(LabelStoreTest, EchoedTokenWithDefinitionWarns) {
  // [on /z]: z is defined at 2, then the token is echoed; the warning comes once a pass.
  std::string warning = unrecognised("on /z]");
  expectCompleted(compileFile("ab[on /z][z]"), "ab[on /z]00002", warning + warning);
}

TEST(LabelStoreTest, NamesAreMatchedOverAllTheirBytes) {
  // Two 200-byte names that differ only at their 151st byte are two labels.
  std::string first = pattern(200);
  std::string second = first;
  second[150] = '#';
  std::string upper = first;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string source = "[/" + first + "]x[/" + second + "]yz[" + first + "][" + second + "][" +
                       upper + "][" + first + "x]";
  expectCompleted(compileFile(source), "xyz000000000100000" + kUndefined);
}

TEST(LabelStoreTest, NamesAroundTheLongestKeptInPlace) {
  // Names of up to 13 bytes are kept with their labels, longer ones apart: names of 12 to 15
  // bytes that differ only in their last byte, and a name with one byte more than another, are
  // all different labels, defined at 0 to 7 and referenced in the reverse order.
  const std::string names[] = {"abcdefghijkl",    "abcdefghijkm",   "abcdefghijklm",
                               "abcdefghijkln",   "abcdefghijklmn", "abcdefghijklmo",
                               "abcdefghijklmno", "abcdefghijklmnp"};
  std::string source;
  std::string output;
  for (size_t i = 0; i < std::size(names); ++i) source += "[/" + names[i] + "]x";
  for (size_t i = std::size(names); i-- > 0;) {
    source += "[" + names[i] + "]";
    output += digits5(static_cast<unsigned>(i));
  }
  expectCompleted(compileFile(source), "xxxxxxxx" + output);
}

TEST(LabelStoreTest, NoMemoryForLongNames) {
  // Names of more than 13 bytes take memory of their own: when it cannot be had, those labels
  // are not stored, with the memory message, and the short names go on working.
  const std::string longName = "a_name_longer_than_thirteen";
  MemoryPlatform platform;
  platform.failAllocationsAfter(1);
  expectCompleted(compileFile(platform, "[/" + longName + "][/short]x[" + longName + "][short]"),
                  "x" + kUndefined + "00000", times(kNoLabelMemory, 4));
}

TEST(LabelStoreTest, OnlyAToZAreFolded) {
  const Case cases[] = {
      {"Latin letters above 0x7F", "[/\xC4]a[/\xE4]b[\xC4][\xE4]", "ab0000000001", "ab0000000001"},
      {"@ and backquote", "[/x@]a[/x`]b[X@][x`]", "ab0000000001", "ab0000000001"},
      {"[ and {", "[/x[]a[/x{]b[X[][x{]", "ab0000000001", "ab0000000001"},
      {"control bytes", "[/\x01q]a[/\x21q]b[\x01Q][\x21q]"s, "ab0000000001", "ab0000000001"},
      {"a NUL byte", "[/a\0b]c[/a]d[a\0B][a]"s, "cd0000000001", "cd0000000001"},
  };
  expectCases(std::begin(cases), std::end(cases));
}

// `count` labels of 10-byte names: label i is defined at output position start + i; the
// references come afterwards, newest first, and before them a forward reference to every
// hundredth label. Gives the source and the display file it compiles to.
std::pair<std::string, std::string> manyLabels(unsigned count) {
  auto name = [](unsigned i) { return "label" + std::to_string(10000 + i); };
  std::string source;
  std::string output;
  const unsigned start = (count + 99) / 100 * 5;
  for (unsigned i = 0; i < count; i += 100) {
    source += "[" + name(i) + "]";
    output += digits5(start + i);
  }
  for (unsigned i = 0; i < count; ++i) {
    source += "[/" + name(i) + "]" + (i % 2 == 0 ? "a" : "b");
    output += i % 2 == 0 ? "a" : "b";
  }
  for (unsigned i = count; i-- > 0;) {
    source += "[" + name(i) + "]";
    output += digits5(start + i);
  }
  return {source, output};
}

TEST(LabelStoreTest, ThousandsOfLabelsOverSeveralBlocks) {
  // 12,000 labels take more than one 65,536-byte block; 70,000 also make the table grow from
  // 1,024 buckets through several rounds of splits.
  for (unsigned count : {12000u, 70000u}) {
    SCOPED_TRACE(count);
    auto [source, output] = manyLabels(count);
    expectCompleted(compileFile(source), output);
  }
}

TEST(LabelStoreTest, AnIndexThatCannotGrow) {
  // 40,000 labels, with the blocks running out while the table grows (after 6 to 9 blocks):
  // its chains then grow longer until no more buckets can be had. Whatever is stored keeps its
  // value; every other label writes ?????, with the memory message.
  const unsigned count = 40000;
  auto [source, output] = manyLabels(count);
  const size_t forward = count / 100 * 5;  // the forward references, then count letters
  for (size_t blocks : {6u, 7u, 8u, 9u}) {
    SCOPED_TRACE(blocks);
    MemoryPlatform platform;
    platform.failAllocationsAfter(blocks);
    Outcome run = compileFile(platform, source);
    EXPECT_EQ(run.exitCode, kExitCompleted);
    ASSERT_EQ(run.output.size(), output.size());
    EXPECT_EQ(run.output.substr(forward, count), output.substr(forward, count));
    size_t stored = 0, lost = 0;
    auto check = [&](size_t from, size_t to) {
      for (size_t at = from; at < to; at += 5) {
        std::string value = run.output.substr(at, 5);
        if (value == output.substr(at, 5)) {
          ++stored;
        } else {
          EXPECT_EQ(value, kUndefined) << "at " << at;
          ++lost;
        }
      }
    };
    check(0, forward);
    check(forward + count, output.size());
    EXPECT_GT(stored, 10000u);
    EXPECT_GT(lost, 0u);
    std::string reports = run.messages.substr(0, run.messages.size() - kCompleted.size());
    EXPECT_EQ(reports, times(kNoLabelMemory, reports.size() / kNoLabelMemory.size()));
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(platform.liveBlockCount(), 0u);
  }
}

TEST(LabelStoreTest, NoMemoryForTheFirstBlock) {
  // Every label use reports, in every pass; a reference still takes five bytes.
  const std::string source = "[a]x[a][/b]";
  {
    SCOPED_TRACE("file input");
    MemoryPlatform platform;
    platform.failAllocationsAfter(0);
    expectCompleted(compileFile(platform, source), kUndefined + "x" + kUndefined,
                    times(kNoLabelMemory, 6));
  }
  {
    SCOPED_TRACE("console input");
    MemoryPlatform platform;
    platform.failAllocationsAfter(0);
    expectCompleted(compileConsole(platform, source), kUndefined + "x" + kUndefined,
                    times(kNoLabelMemory, 3));
  }
}

TEST(LabelStoreTest, NoMemoryForAFurtherBlock) {
  // The first block fills up; labels that find no room are reported, and the ones stored
  // keep working. Each reference still takes five bytes.
  const unsigned count = 12000;
  std::string source = "[first][/first]x";
  for (unsigned i = 0; i < count; ++i) source += "[/name" + std::to_string(100000 + i) + "]";
  source += "[first][name" + std::to_string(100000 + count - 1) + "]y";
  MemoryPlatform platform;
  platform.failAllocationsAfter(1);
  Outcome run = compileFile(platform, source);
  EXPECT_TRUE(run.banner);
  EXPECT_EQ(run.exitCode, kExitCompleted);
  ASSERT_EQ(run.output.size(), 17u);
  EXPECT_EQ(run.output.substr(0, 11), "00005x00005");
  EXPECT_EQ(run.output.substr(16), "y");
  // Nothing but whole copies of the memory message, then the closing message.
  ASSERT_GE(run.messages.size(), kNoLabelMemory.size() + kCompleted.size());
  std::string reports = run.messages.substr(0, run.messages.size() - kCompleted.size());
  EXPECT_EQ(run.messages.substr(reports.size()), kCompleted);
  EXPECT_FALSE(reports.empty());
  EXPECT_EQ(reports, times(kNoLabelMemory, reports.size() / kNoLabelMemory.size()));
}

TEST(LabelStoreTest, PositionsFrom100000HaveNoValue) {
  // near is defined at 99,999, far at 100,000: far keeps "?????" and is reported once, in the
  // pass that records the values.
  std::string text = pattern(99989);
  std::string source = "[near][far]" + text + "[/near]c[/far][near][far]";
  std::string output = "99999" + kUndefined + text + "c99999" + kUndefined;
  {
    SCOPED_TRACE("file input");
    expectCompleted(compileFile(source), output, labelBeyond("far"));
  }
  {
    SCOPED_TRACE("console input");
    expectCompleted(compileConsole(source), kUndefined + kUndefined + text + "c99999" + kUndefined,
                    labelBeyond("far"));
  }
}

TEST(LabelStoreTest, LaterDefinitionBeyondGivesNoValueEither) {
  std::string text = pattern(100000);
  Outcome run = compileFile(text + "[/Far][far]" + "z[/far][FAR]");
  EXPECT_TRUE(run.banner);
  EXPECT_EQ(run.exitCode, kExitCompleted);
  EXPECT_EQ(run.output, text + kUndefined + "z" + kUndefined);
  // The first definition is reported under its lower-cased name.
  EXPECT_TRUE(run.messages.starts_with(labelBeyond("far")));
  EXPECT_TRUE(run.messages.ends_with(kCompleted));
}

TEST(LabelStoreTest, WritingPassCounterBeyond99999ChangesNothing) {
  // mid is at 60,005; in the writing pass the counter passes 100,000 at its definition, which
  // must neither warn nor change the value.
  std::string text = pattern(60000);
  expectCompleted(compileFile("[mid]" + text + "[/mid][mid]"), "60005" + text + "60005");
}

}  // namespace
}  // namespace irtl::compiler::test
