// Word classification and command encoding: every keyword with its bytes, placement of
// keywords in a token, colour phrases, numbers, and the order in which a token's bytes go out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "compiler/compile_for_test.h"
#include "language/keyword_table.h"

namespace irtl::compiler::test {
namespace {

struct Keyword {
  const char* word;
  std::string bytes;  // what [word] gives as the only word of its token
};

// The vocabulary, typed out in full: 16 colours, "on", then the groups.
const Keyword kKeywords[] = {
    // Colours: 0x16 0x01, then 0x10 and the colour number with bit 7 set.
    {"black", bytes({0x16, 0x01, 0x10, 0x80})},
    {"blue", bytes({0x16, 0x01, 0x10, 0x81})},
    {"green", bytes({0x16, 0x01, 0x10, 0x82})},
    {"cyan", bytes({0x16, 0x01, 0x10, 0x83})},
    {"red", bytes({0x16, 0x01, 0x10, 0x84})},
    {"magenta", bytes({0x16, 0x01, 0x10, 0x85})},
    {"brown", bytes({0x16, 0x01, 0x10, 0x86})},
    {"gray", bytes({0x16, 0x01, 0x10, 0x87})},
    {"darkgray", bytes({0x16, 0x01, 0x10, 0x88})},
    {"lightblue", bytes({0x16, 0x01, 0x10, 0x89})},
    {"lightgreen", bytes({0x16, 0x01, 0x10, 0x8A})},
    {"lightcyan", bytes({0x16, 0x01, 0x10, 0x8B})},
    {"lightred", bytes({0x16, 0x01, 0x10, 0x8C})},
    {"lightmagenta", bytes({0x16, 0x01, 0x10, 0x8D})},
    {"yellow", bytes({0x16, 0x01, 0x10, 0x8E})},
    {"white", bytes({0x16, 0x01, 0x10, 0x8F})},
    // "on" alone has no colour before it: the token is echoed (see KeywordsAsFirstWord).
    {"on", "[on]"},
    // Lead byte 0x16.
    {"blink", bytes({0x16, 0x02})},
    {"up", bytes({0x16, 0x03})},
    {"down", bytes({0x16, 0x04})},
    {"left", bytes({0x16, 0x05})},
    {"right", bytes({0x16, 0x06})},
    {"cleol", bytes({0x16, 0x07})},
    {"locate", bytes({0x16, 0x08})},
    // The code alone.
    {"enter", bytes({0x01})},
    {"ckoff", bytes({0x02})},
    {"ckon", bytes({0x03})},
    {"more", bytes({0x04})},
    {"moreon", bytes({0x05})},
    {"bell", bytes({0x07})},
    {"bs", bytes({0x08})},
    {"tab", bytes({0x09})},
    {"lf", bytes({0x0A})},
    {"moreoff", bytes({0x0B})},
    {"cls", bytes({0x0C})},
    {"cr", bytes({0x0D})},
    {"repeat", bytes({0x19})},
    // Lead byte 0x06.
    {"quote", bytes({0x06, 0x01})},
    {"user", bytes({0x06, 0x02})},
    {"city", bytes({0x06, 0x03})},
    {"date", bytes({0x06, 0x04})},
    {"usercall", bytes({0x06, 0x05})},
    {"fname", bytes({0x06, 0x06})},
    {"pause", bytes({0x06, 0x07})},
    {"minutes", bytes({0x06, 0x0B})},
    {"length", bytes({0x06, 0x0C})},
    {"hangup", bytes({0x06, 0x0E})},
    {"remain", bytes({0x06, 0x0F})},
    {"timeoff", bytes({0x06, 0x10})},
    {"syscall", bytes({0x06, 0x11})},
    {"netdl", bytes({0x06, 0x12})},
    {"time", bytes({0x06, 0x14})},
    {"ansreq", bytes({0x06, 0x15})},
    {"ansopt", bytes({0x06, 0x16})},
    {"ul", bytes({0x06, 0x17})},
    {"dl", bytes({0x06, 0x18})},
    {"ratio", bytes({0x06, 0x19})},
    // Lead byte 0x0F.
    {"store", bytes({0x0F, 'M'})},
    {"readln", bytes({0x0F, 'N'})},
    {"open", bytes({0x0F, 'O'})},
    {"post", bytes({0x0F, 'P'})},
    {"dos", bytes({0x0F, 'C'})},
    {"subdir", bytes({0x0F, 'D'})},
    {"onexit", bytes({0x0F, 'F'})},
    {"quit", bytes({0x0F, 'Q'})},
    {"menu", bytes({0x0F, 'R'})},
    {"display", bytes({0x0F, 'S'})},
    {"top", bytes({0x0F, 'T'})},
    {"choice", bytes({0x0F, 'U'})},
    {"goto", bytes({0x0F, 'V'})},
    {"language", bytes({0x0F, 'L'})},
    {"color", bytes({0x0F, 'E'})},
    {"endcolor", bytes({0x0F, 'e'})},
    // Lead byte 0x10: the "file" group.
    {"tfile", bytes({0x10, 'T'})},
    {"dfile", bytes({0x10, 'D'})},
    {"nfile", bytes({0x10, 'N'})},
    {"pfile", bytes({0x10, 'P'})},
    {"efile", bytes({0x10, 'E'})},
    {"afile", bytes({0x10, 'A'})},
    {"sfile", bytes({0x10, 'S'})},
    {"hfile", bytes({0x10, 'H'})},
    {"vfile", bytes({0x10, '#'})},
    // Lead bytes 0x10 0x4C: the "line" group.
    {"tline", bytes({0x10, 0x4C, 'T'})},
    {"dline", bytes({0x10, 0x4C, 'D'})},
    {"nline", bytes({0x10, 0x4C, 'N'})},
    {"pline", bytes({0x10, 0x4C, 'P'})},
    {"eline", bytes({0x10, 0x4C, 'E'})},
    {"aline", bytes({0x10, 0x4C, 'A'})},
    {"sline", bytes({0x10, 0x4C, 'S'})},
    {"hline", bytes({0x10, 0x4C, 'H'})},
    {"vline", bytes({0x10, 0x4C, '#'})},
    // Lead bytes 0x10 0x42: the "below" group.
    {"tbelow", bytes({0x10, 0x42, 'T'})},
    {"dbelow", bytes({0x10, 0x42, 'D'})},
    {"nbelow", bytes({0x10, 0x42, 'N'})},
    {"pbelow", bytes({0x10, 0x42, 'P'})},
    {"ebelow", bytes({0x10, 0x42, 'E'})},
    {"abelow", bytes({0x10, 0x42, 'A'})},
    {"sbelow", bytes({0x10, 0x42, 'S'})},
    {"hbelow", bytes({0x10, 0x42, 'H'})},
    {"vbelow", bytes({0x10, 0x42, '#'})},
    // Lead bytes 0x10 0x51: the "equal" group.
    {"tequal", bytes({0x10, 0x51, 'T'})},
    {"dequal", bytes({0x10, 0x51, 'D'})},
    {"nequal", bytes({0x10, 0x51, 'N'})},
    {"pequal", bytes({0x10, 0x51, 'P'})},
    {"eequal", bytes({0x10, 0x51, 'E'})},
    {"aequal", bytes({0x10, 0x51, 'A'})},
    {"sequal", bytes({0x10, 0x51, 'S'})},
    {"hequal", bytes({0x10, 0x51, 'H'})},
    {"vequal", bytes({0x10, 0x51, '#'})},
    // Lead bytes 0x10 0x58: the "xclude" group.
    {"txclude", bytes({0x10, 0x58, 'T'})},
    {"dxclude", bytes({0x10, 0x58, 'D'})},
    {"nxclude", bytes({0x10, 0x58, 'N'})},
    {"pxclude", bytes({0x10, 0x58, 'P'})},
    {"exclude", bytes({0x10, 0x58, 'E'})},
    {"axclude", bytes({0x10, 0x58, 'A'})},
    {"sxclude", bytes({0x10, 0x58, 'S'})},
    {"hxclude", bytes({0x10, 0x58, 'H'})},
    {"vxclude", bytes({0x10, 0x58, '#'})},
    // Lead byte 0x25.
    {"hex", bytes({0x25, 'X'})},
    {"decimal", bytes({0x25, 'd'})},
    {"unsigned", bytes({0x25, 'u'})},
    {"string", bytes({0x25, 's'})},
    // Directives without a name take their own keyword as the file name; the platform below
    // holds a file "include" with "I" and a file "copy" with "C".
    {"include", "I"},
    {"copy", "C"},
    {"link", ""},
    {"comment", ""},
};

std::string mixedCase(const std::string& word) {
  std::string out = word;
  for (size_t i = 0; i < out.size(); i += 2) {
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
  }
  return out;
}

Outcome compileWithDirectiveFiles(const std::string& source) {
  MemoryPlatform platform;
  platform.addFile("include", "I");
  platform.addFile("copy", "C");
  return compileFile(platform, source);
}

// The list above is the whole vocabulary: 126 words, none twice, each one of the table's.
TEST(WordClassifierTest, TheListHoldsEveryKeywordOfTheTable) {
  EXPECT_EQ(std::size(kKeywords), 126u);
  EXPECT_EQ(keywordTable().size(), std::size(kKeywords));
  for (size_t i = 0; i < std::size(kKeywords); ++i) {
    for (size_t j = i + 1; j < std::size(kKeywords); ++j) {
      EXPECT_NE(std::string(kKeywords[i].word), kKeywords[j].word);
    }
  }
  for (const irtl::Keyword& keyword : keywordTable()) {
    std::string name(keyword.name, keyword.length);
    EXPECT_TRUE(std::any_of(std::begin(kKeywords), std::end(kKeywords),
                            [&](const Keyword& k) { return name == k.word; }))
        << name << " is missing above";
  }
}

TEST(WordClassifierTest, KeywordsAsFirstWord) {
  for (const Keyword& k : kKeywords) {
    for (const std::string& spelled : {std::string(k.word), mixedCase(k.word)}) {
      SCOPED_TRACE(spelled);
      Outcome run = compileWithDirectiveFiles("[" + spelled + "]");
      if (std::string(k.word) == "on") {
        std::string warning = unrecognised(spelled + "]");
        expectCompleted(run, "[" + spelled + "]", warning + warning);
      } else {
        expectCompleted(run, k.bytes);
      }
    }
  }
}

TEST(WordClassifierTest, KeywordsAsSecondWordAreUnrecognised) {
  for (const Keyword& k : kKeywords) {
    for (const std::string& spelled : {std::string(k.word), mixedCase(k.word)}) {
      SCOPED_TRACE(spelled);
      std::string collected = "7 " + spelled + "]";
      Outcome run = compileWithDirectiveFiles("[" + collected);
      std::string warning = unrecognised(collected);
      expectCompleted(run, "[" + collected, warning + warning);
    }
  }
}

TEST(WordClassifierTest, OnlyWholeWordsMatch) {
  // A keyword with one byte more or less is a label word.
  const char* words[] = {"clsx", "xcls", "cl", "cls/", "bluee", "lightblu", "onn", "includes"};
  for (const char* word : words) {
    SCOPED_TRACE(word);
    expectCompleted(compileFile(std::string("[") + word + "]"),
                    std::string(word).find('/') == std::string::npos ? kUndefined : "");
  }
}

struct Case {
  const char* source;
  std::string output;
  bool echoed = false;  // the whole token is echoed with a warning after `output`
};

void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->source);
    std::string source = c->source;
    if (!c->echoed) {
      expectCompleted(compileFile(source), c->output);
    } else {
      std::string warning = unrecognised(source.substr(1));
      expectCompleted(compileFile(source), c->output + source, warning + warning);
    }
  }
}

TEST(WordClassifierTest, Colours) {
  const Case cases[] = {
      {"[red]", bytes({0x16, 0x01, 0x10, 0x84})},
      {"[black]", bytes({0x16, 0x01, 0x10, 0x80})},
      {"[white on blue]", bytes({0x16, 0x01, 0x10, 0x9F})},
      {"[yellow on red]", bytes({0x16, 0x01, 0x4E})},
      {"[white on darkgray]", bytes({0x16, 0x01, 0x8F})},
      {"[Red ON Blue]", bytes({0x16, 0x01, 0x10, 0x94})},
      {"[red on blue]", bytes({0x16, 0x01, 0x10, 0x94})},
      {"[black on black]", bytes({0x16, 0x01, 0x10, 0x80})},
      {"[gray on cyan]", bytes({0x16, 0x01, 0x37})},
      {"[lightmagenta on white]", bytes({0x16, 0x01, 0xFD})},
      {"[blue on lightred]", bytes({0x16, 0x01, 0xC1})},
      {"[\tred\t\ton  blue ]", bytes({0x16, 0x01, 0x10, 0x94})},
      // Word 2 need not be "on": any word that is no keyword lets a colour stand as word 3.
      {"[red x blue]", kUndefined + bytes({0x16, 0x01, 0x10, 0x94})},
      {"[red 5 blue]", bytes({0x16, 0x01, 0x10, 0x95})},
      // A number after a colour is the raw attribute.
      {"[red 200]", bytes({0x16, 0x01, 0xC8})},
      {"[red 20]", bytes({0x16, 0x01, 0x10, 0x94})},
      {"[red 32]", bytes({0x16, 0x01, 0x20})},
      {"[red on blue 7]", bytes({0x16, 0x01, 0x10, 0x87})},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(WordClassifierTest, UnrecognisedColourPhrases) {
  const Case cases[] = {
      {"[red on]", "", true},
      {"[on]", "", true},
      {"[on red]", "", true},
      {"[red blue]", "", true},
      {"[red on blue green]", "", true},
      {"[red on 5]", "", true},
      {"[5 red]", "", true},
      {"[cls red]", "", true},
      {"[red on on]", "", true},
      {"[x on blue]", kUndefined, true},
      {"[red on x]", kUndefined, true},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(WordClassifierTest, Numbers) {
  const Case cases[] = {
      {"[65]", "A"},
      {"[0]", bytes({0x00})},
      {"[255]", bytes({0xFF})},
      {"[256]", bytes({0x00})},
      {"[1000]", bytes({0xE8})},
      {"[007]", bytes({0x07})},
      {"[91]", "["},
      {"[93]", "]"},
      {"[25]", bytes({0x19})},
      {"[26]", bytes({0x1A})},
      // One, a hundred-odd zeros and one: every power of ten from 10^8 on is a multiple of 256.
      {"[1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000001]",
       bytes({0x01})},
      {"[65 66]", "B"},
      {"[cls 7]", bytes({0x07})},
      {"[7 cls]", "", true},
      {"[blink 65]", bytes({0x16, 0x41})},
      {"[user 3]", bytes({0x06, 0x03})},
      {"[hex 100]", bytes({0x25, 0x64})},
      {"[vline 0]", bytes({0x10, 0x4C, 0x00})},
      {"[include 123]", bytes({0x7B})},
      {"[copy 9]", bytes({0x09})},
      {"[link 1]", bytes({0x01})},
      {"[comment 65]", ""},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(WordClassifierTest, GroupExamples) {
  const Case cases[] = {
      {"[tfile]", bytes({0x10, 0x54})},
      {"[vline]", bytes({0x10, 0x4C, 0x23})},
      {"[exclude]", bytes({0x10, 0x58, 0x45})},
      {"[hex]", bytes({0x25, 0x58})},
      {"[repeat]", bytes({0x19})},
      {"[tequal]", bytes({0x10, 0x51, 0x54})},
      {"[cls]", bytes({0x0C})},
      {"[user]", bytes({0x06, 0x02})},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(WordClassifierTest, WordsBesideKeywords) {
  const Case cases[] = {
      {"[comment anything at all]", ""},
      {"[comment]", ""},
      {"[COMMENT cls red 65 /x]", ""},
      {"[abc comment]", kUndefined, true},
      {"[cls xyz]", kUndefined + bytes({0x0C})},
      {"[xyz cls]", kUndefined, true},
      {"[12a]", kUndefined},
      {"[/cls]", bytes({0x0C})},
      {"[cls/]", ""},
      {"[cls /]", bytes({0x0C})},
      {"[user x y]", kUndefined + kUndefined + bytes({0x06, 0x02})},
      {"[blink cls]", "", true},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(WordClassifierTest, DigitWordWithLetterIsALabel) {
  expectCompleted(compileFile("[/12a]q[12a][12A]"), "q0000000000");
}

TEST(WordClassifierTest, IncludeWithNumberOpensNothing) {
  MemoryPlatform platform;
  platform.addFile("123", "no");
  expectCompleted(compileFile(platform, "[include 123]"), bytes({0x7B}));
  for (const std::string& name : platform.openLog()) EXPECT_EQ(name, kInputName);
}

TEST(WordClassifierTest, TokenBytesAreNeverRuns) {
  expectCompleted(compileFile("[65][65][65][65]"), "AAAA");
  expectCompleted(compileFile("AAAA"), bytes({0x19, 'A', 0x04}));
  expectCompleted(compileFile("[cls][cls][cls][cls][cls]"), "\x0C\x0C\x0C\x0C\x0C");
  expectCompleted(compileFile("[repeat][97][4]"), bytes({0x19, 'a', 0x04}));
}

}  // namespace
}  // namespace irtl::compiler::test
