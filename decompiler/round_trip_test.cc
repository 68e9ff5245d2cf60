// Any display file decompiles into source that compiles back into exactly that file; sources
// in the canonical style come back as themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/irtc.h"
#include "decompiler/test_support.h"
#include "language/keyword_table.h"
#include "platform/memory_platform.h"

namespace irtl {
namespace {

using decompiler::bytes;
using decompiler::header;

// The source is readable: no control byte but TAB, LF, and CR before LF.
bool readable(const std::string& source) {
  for (size_t i = 0; i < source.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(source[i]);
    if (byte >= 0x20 || byte == '\t' || byte == '\n') continue;
    if (byte == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    return false;
  }
  return true;
}

std::string compile(MemoryPlatform& platform, const std::string& tail, const std::string& output) {
  EXPECT_EQ(runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size()),
            kExitCompleted);
  EXPECT_EQ(platform.stderrBytes().find("Warning"), std::string::npos) << platform.stderrBytes();
  const std::string* out = platform.file(output);
  return out == nullptr ? std::string() : *out;
}

// Decompiles `display` into T.IRT and returns the source without its header.
std::string decompile(MemoryPlatform& platform, const std::string& display) {
  platform.addFile("T.BIN", display);
  EXPECT_EQ(decompiler::runWith(platform, {"irtldec", "T.BIN", "T.IRT"}), 0);
  const std::string* source = platform.file("T.IRT");
  const std::string head = header("t.bin");
  if (source == nullptr || !source->starts_with(head)) {
    ADD_FAILURE() << "no source with its header";
    return {};
  }
  return source->substr(head.size());
}

// Decompiles `display`, compiles the source and returns what came back; checks on the way
// that the source is readable.
std::string roundTrip(const std::string& display) {
  MemoryPlatform platform;
  const std::string source = decompile(platform, display);
  EXPECT_TRUE(readable(source)) << "a control byte stands in the source";
  return compile(platform, "T.IRT BACK.BIN", "BACK.BIN");
}

std::string compileSource(const std::string& source) {
  MemoryPlatform platform;
  platform.addFile("S.IRT", source);
  return compile(platform, "S.IRT S.BIN", "S.BIN");
}

TEST(RoundTrip, EveryByteValueAlone) {
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const std::string display(1, static_cast<char>(value));
    EXPECT_EQ(roundTrip(display), display);
  }
}

// Every pair of bytes side by side in one file, and every lead byte before every pair.
TEST(RoundTrip, EveryPairAndEveryLeadByteBeforeEveryPair) {
  std::string pairs;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      pairs.push_back(static_cast<char>(first));
      pairs.push_back(static_cast<char>(second));
    }
  }
  EXPECT_TRUE(roundTrip(pairs) == pairs);

  for (int lead : {0x06, 0x0F, 0x10, 0x16, 0x19, 0x25}) {
    SCOPED_TRACE(lead);
    std::string triples;
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; ++third) {
        triples += bytes({lead, second, third});
      }
    }
    EXPECT_TRUE(roundTrip(triples) == triples);
  }
}

TEST(RoundTrip, PseudoRandomFilesOfManySizes) {
  const size_t sizes[] = {0,   1,    2,    3,    4,     5,     17,    127,
                          128, 1023, 1024, 1025, 65535, 65536, 65537, 200000};
  // Uniform bytes, and bytes drawn from those that make forms and runs, where the writer has
  // the most to get right.
  const std::string dense =
      decompiler::bytes({0x19, 0x16, 0x01, 0x10, 0x80, 0x9F, 0x06, 0x0F, 0x25, 'd',  'L',  'T',
                         'a',  'a',  'a',  '[',  '\r', '\n', '\r', 0x08, 0x1A, 0x7F, 0x00, ' '});
  uint32_t seed = 1;
  for (std::string_view alphabet :
       {std::string_view(), std::string_view(dense), std::string_view("ab")}) {
    for (size_t size : sizes) {
      SCOPED_TRACE(std::to_string(size) + " bytes, alphabet of " + std::to_string(alphabet.size()));
      const std::string display = decompiler::pseudoRandomBytes(size, seed++, alphabet);
      EXPECT_TRUE(roundTrip(display) == display);
    }
  }
}

TEST(RoundTrip, RunsOfEveryLengthAndKind) {
  // A run as irtc stores it, the same bytes stored as themselves, and both side by side.
  for (size_t length = 1; length <= 300; ++length) {
    SCOPED_TRACE(length);
    const std::string text(length, '-');
    const std::string stored = compileSource(text);
    EXPECT_EQ(roundTrip(stored), stored);
    EXPECT_EQ(roundTrip(text), text);
    EXPECT_EQ(roundTrip(stored + text + stored), stored + text + stored);
  }
}

// The header comment names the display file; no name may end it early, however long.
TEST(RoundTrip, NamesThatWouldEndTheHeaderComment) {
  const std::string display = "\x0CHi \x06\x02!";
  for (const std::string& name :
       {std::string("PIC]1.BIN"), std::string("A]B[C].BIN"), std::string("]"),
        std::string(300, 'N') + "]" + std::string(300, ']')}) {
    SCOPED_TRACE(name);
    MemoryPlatform platform;
    platform.addFile(name, display);
    EXPECT_EQ(decompiler::runWith(platform, {"irtldec", name, "T.IRT"}), 0);
    EXPECT_EQ(compile(platform, "T.IRT BACK.BIN", "BACK.BIN"), display);
  }
}

std::string readExample(const std::string& name) {
  std::ifstream file(std::string(IRTL_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(RoundTrip, CompiledExamples) {
  MemoryPlatform platform;
  for (const char* name : {"welcome.irt", "main_menu.irt", "menu_items.irt", "footer.txt"}) {
    platform.addFile(name, readExample(name));
  }
  const std::string menu = compile(platform, "main_menu.irt MENU.BIN", "MENU.BIN");
  const std::string welcome = compile(platform, "welcome.irt WELCOME.BIN", "WELCOME.BIN");
  ASSERT_GT(menu.size(), 100u);
  ASSERT_GT(welcome.size(), 100u);
  EXPECT_EQ(roundTrip(menu), menu);
  EXPECT_EQ(roundTrip(welcome), welcome);

  // The welcome screen is written in the canonical style: past its opening comment, the
  // source comes back as it stands.
  const std::string source = readExample("welcome.irt");
  ASSERT_TRUE(source.starts_with("[comment"));
  MemoryPlatform again;
  EXPECT_EQ(decompile(again, welcome), source.substr(source.find(']') + 1));
}

// Sources in the canonical style, which compile and decompile back into themselves.
TEST(CanonicalStyle, SourcesComeBackAsThemselves) {
  const std::vector<std::string> sources = {
      // Text and line ends.
      "Plain text, with punctuation: !\"#$%&'()*+,-./0123456789:;<=>?@ ]^_`{|}~",
      "Two lines\r\nwith CR LF line ends\r\n",
      "Lines\nwith LF alone\n\nand a blank one",
      "A\tTAB\t\tor two",
      "\xC9\xCD\xCD\xBB box \xC8\xCD\xCD\xBC and \x80\xFE\xFF",
      "A bracket: [[ and two: [[[[ at the end [[",
      "100% sure, 50%, %",
      "Line[cr]over[cr][cr]\r\n",
      // Runs: as long as they come, and [] only where the bytes differ from one run.
      "-----------------------------------------------------------------",
      "Three ---, four ----, 26 --------------------------, 127 and one more " +
          std::string(128, '='),
      std::string(300, ' ') + "x" + std::string(4, '\t') + "\n\n\n\n\n",
      "---[]-",
      "aaa[]aaa[]aa",
      "a[]aaaa",
      "aaaaa[]a",
      "aaaaa[]aaaaa",
      "aa[]" + std::string(25, 'a'),
      "[cr][cr][cr][cr]",
      "[repeat][0][5][repeat][97][3][repeat][91][4][repeat][13][5]",
      // Colours.
      "[white on blue]Title[yellow on blue] * [gray]body[black][white on white]",
      "[lightred]Alert[lightgreen on darkgray]ok[lightmagenta on lightcyan]",
      "[22][1][5][22][1][16][65]",
      // Commands of every group.
      "[cls][enter][ckoff][ckon][more][moreon][bell][bs][moreoff][repeat]",
      "[blink][up][down][left][right][cleol][locate][1][1][locate][25][80]",
      "Hello [user] of [city] ([usercall]), [date] [time]: [quote][fname][pause][minutes]",
      "[length][hangup][remain][timeoff][syscall][netdl][ansreq][ansopt][ul][dl][ratio]",
      "[store][readln][open][post][dos][subdir][onexit][quit][menu][display][top][choice]",
      "[goto][language][color][endcolor]",
      "[tfile][dfile][nfile][pfile][efile][afile][sfile][hfile][vfile]",
      "[tline][dline][nline][pline][eline][aline][sline][hline][vline]",
      "[tbelow][dbelow][nbelow][pbelow][ebelow][abelow][sbelow][hbelow][vbelow]",
      "[tequal][dequal][nequal][pequal][eequal][aequal][sequal][hequal][vequal]",
      "[txclude][dxclude][nxclude][pxclude][exclude][axclude][sxclude][hxclude][vxclude]",
      "[hex] [decimal] [unsigned] [string]",
      // Bytes without a keyword, and codes of no keyword.
      "[0][14][26][27][127]",
      "A lead byte at the end: [6]",
      "[15]",
      "[16]",
      "x[22]",
      "[6][65][15][65][22][65][16][90][16][76][90]",
      // A screen.
      "[cls][white on blue]\r\n\xC9\xCD\xCD\xBB\r\n[gray]Hello [lightcyan][user][gray]![cleol]"
      "\r\n[pause][cls]",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    MemoryPlatform platform;
    EXPECT_EQ(decompile(platform, compileSource(source)), source);
  }
}

TEST(CanonicalStyle, EveryColourPhrase) {
  const char* colours[] = {"black",    "blue",         "green",      "cyan",
                           "red",      "magenta",      "brown",      "gray",
                           "darkgray", "lightblue",    "lightgreen", "lightcyan",
                           "lightred", "lightmagenta", "yellow",     "white"};
  for (int background = 0; background < 16; ++background) {
    std::string source;
    for (int foreground = 0; foreground < 16; ++foreground) {
      source += std::string("[") + colours[foreground];
      if (background != 0) source += std::string(" on ") + colours[background];
      source += "]x";
    }
    SCOPED_TRACE(source);
    MemoryPlatform platform;
    EXPECT_EQ(decompile(platform, compileSource(source)), source);
  }
}

// Every command keyword of the table, alone between text, comes back as itself; the plain
// codes TAB and LF come back as the bytes they are, and CR before LF is a line end.
TEST(CanonicalStyle, EveryKeywordOfTheTable) {
  for (const Keyword& keyword : keywordTable()) {
    if (keyword.group == KeywordGroup::kColour || keyword.group == KeywordGroup::kOn ||
        keyword.group == KeywordGroup::kDirective || keyword.group == KeywordGroup::kComment) {
      continue;
    }
    const std::string name(keyword.name, keyword.length);
    SCOPED_TRACE(name);
    std::string source = "<[" + name + "]>";
    if (name == "locate") source = "<[locate][2][3]>";
    if (name == "repeat") source = "<[repeat]";
    std::string expected = source;
    if (name == "tab") expected = "<\t>";
    if (name == "lf") expected = "<\n>";
    MemoryPlatform platform;
    EXPECT_EQ(decompile(platform, compileSource(source)), expected);
  }
}

}  // namespace
}  // namespace irtl
