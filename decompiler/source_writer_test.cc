// The source written for display files, worked out by hand from the canonical style.
#include "decompiler/source_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decompiler/test_support.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"

namespace irtl {
namespace {

using decompiler::bytes;

// The source for `display`, without the header.
std::string sourceFor(const std::string& display) {
  MemoryPlatform platform;
  std::vector<uint8_t> block(65536);
  auto sink = std::make_unique<toolkit::OutputSink>();
  toolkit::startSink(*sink, platform, kStdoutHandle, block.data(), block.size());
  decompiler::SourceWriter writer;
  decompiler::startWriter(writer, *sink);
  auto source = std::make_unique<display::ByteSource>();
  display::startSourceOver(*source, reinterpret_cast<const uint8_t*>(display.data()),
                           display.size());
  display::Decoder decoder;
  display::startDecoder(decoder, *source);
  display::Item item;
  while (display::nextItem(decoder, item) == display::DecodeResult::kItem) {
    decompiler::writeItem(writer, item);
  }
  decompiler::finishWriter(writer);
  EXPECT_TRUE(toolkit::flushSink(*sink));
  return platform.stdoutBytes();
}

std::string times(char byte, size_t count) {
  return std::string(count, byte);
}

struct Case {
  const char* label;
  std::string display;
  std::string source;
};

void expectSources(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sourceFor(c.display), c.source);
  }
}

TEST(SourceWriter, TextAndLineEnds) {
  expectSources({
      {"printable text", "Hello, world! ~]", "Hello, world! ~]"},
      {"a bracket", "a[b", "a[[b"},
      {"two brackets", "[[", "[[[["},
      {"high bytes of the PC character set", "\xC9\xCD\xBB\xFF", "\xC9\xCD\xBB\xFF"},
      {"CR LF", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"LF alone", "one\ntwo", "one\ntwo"},
      {"TAB", "a\tb", "a\tb"},
      {"a CR without an LF", "a\rb", "a[cr]b"},
      {"a CR at the end", "a\r", "a[cr]"},
      {"CR CR LF", "\r\r\n", "[cr]\r\n"},
      {"LF CR", "\n\r", "\n[cr]"},
      {"a percent sign", "50% off", "50% off"},
  });
}

TEST(SourceWriter, RunsOfEqualBytes) {
  expectSources({
      {"three stored as themselves", "aaa", "aaa"},
      {"four stored as themselves", "aaaa", "aaa[]a"},
      {"seven stored as themselves", "aaaaaaa", "aaa[]aaa[]a"},
      {"a stored run of four", bytes({0x19, 'a', 4}), "aaaa"},
      {"a stored run of 26 is the byte and a run of 25", bytes({'a', 0x19, 'a', 25}),
       times('a', 26)},
      {"two bytes and a run of 25 are no run of 27", bytes({'a', 'a', 0x19, 'a', 25}),
       "aa[]" + times('a', 25)},
      {"a run and then the byte", bytes({0x19, 'a', 5, 'a'}), "aaaaa[]a"},
      {"the byte and then a run", bytes({'a', 0x19, 'a', 5}), "a[]aaaaa"},
      {"two runs of five", bytes({0x19, 'a', 5, 0x19, 'a', 5}), "aaaaa[]aaaaa"},
      {"128: a full run and one more", bytes({0x19, 'a', 127, 'a'}), times('a', 128)},
      {"130: a full run and three more", bytes({0x19, 'a', 127, 'a', 'a', 'a'}), times('a', 130)},
      {"a full run and four more", bytes({0x19, 'a', 127, 'a', 'a', 'a', 'a'}),
       times('a', 130) + "[]a"},
      {"131: two runs", bytes({0x19, 'a', 127, 0x19, 'a', 4}), times('a', 131)},
      {"153", bytes({0x19, 'a', 127, 'a', 0x19, 'a', 25}), times('a', 153)},
      {"254: two full runs", bytes({0x19, 'a', 127, 0x19, 'a', 127}), times('a', 254)},
      {"300 blanks", bytes({0x19, ' ', 127, 0x19, ' ', 127, 0x19, ' ', 46}), times(' ', 300)},
      {"runs of TAB and LF", bytes({0x19, '\t', 4, 0x19, '\n', 5}), "\t\t\t\t\n\n\n\n\n"},
      {"four LFs stored as themselves", "\n\n\n\n", "\n\n\n[]\n"},
      {"a token ends a run", bytes({'a', 'a', 'a', 0x0C, 'a', 'a', 'a'}), "aaa[cls]aaa"},
      {"a bracket ends a run", "aa[aa", "aa[[aa"},
      {"other bytes between", "aaabaaa", "aaabaaa"},
  });
}

TEST(SourceWriter, RepeatsThatTextCannotGive) {
  expectSources({
      {"of a control byte", bytes({0x19, 0x00, 5}), "[repeat][0][5]"},
      {"of a CR", bytes({0x19, '\r', 5}), "[repeat][13][5]"},
      {"of a bracket", bytes({0x19, '[', 5}), "[repeat][91][5]"},
      {"a count below four", bytes({0x19, 'a', 3}), "[repeat][97][3]"},
      {"a count of 26", bytes({0x19, 'a', 26}), "[repeat][97][26]"},
      {"a count above 127", bytes({0x19, 'a', 128}), "[repeat][97][128]"},
      {"the repeat code with nothing to repeat", bytes({'a', 0x19}), "a[repeat]"},
  });
}

TEST(SourceWriter, ColourPhrases) {
  expectSources({
      {"on black: the colour alone", bytes({0x16, 1, 0x10, 0x8E}), "[yellow]"},
      {"black on black", bytes({0x16, 1, 0x10, 0x80}), "[black]"},
      {"on blue, escaped", bytes({0x16, 1, 0x10, 0x9F}), "[white on blue]"},
      {"on red", bytes({0x16, 1, 0x4E}), "[yellow on red]"},
      {"the first plain attribute", bytes({0x16, 1, 0x20}), "[black on green]"},
      {"on a bright background", bytes({0x16, 1, 0x8F}), "[white on darkgray]"},
      {"the last attribute", bytes({0x16, 1, 0xFF}), "[white on white]"},
      // No colour phrase gives these forms.
      {"plain below 0x20", bytes({0x16, 1, 0x05}), "[22][1][5]"},
      {"an escape before a byte below 0x80", bytes({0x16, 1, 0x10, 0x41}), "[22][1][16][65]"},
  });
}

TEST(SourceWriter, Keywords) {
  expectSources({
      {"plain codes", "\x01\x02\x03\x04\x05\x07\x08\x0B\x0C",
       "[enter][ckoff][ckon][more][moreon][bell][bs][moreoff][cls]"},
      {"fields", "Hello \x06\x02 of \x06\x03!", "Hello [user] of [city]!"},
      {"0x16 group", "\x16\x02\x16\x03\x16\x04\x16\x05\x16\x06\x16\x07",
       "[blink][up][down][left][right][cleol]"},
      {"locate and its row and column", "\x16\x08\x0A\x41", "[locate][10][65]"},
      {"0x0F group", "\x0FR\x0FV", "[menu][goto]"},
      {"the file groups",
       bytes({0x10, 'T', 0x10, 'L', 'D', 0x10, 'B', 'N', 0x10, 'Q', 'P', 0x10, 'X', 'E'}),
       "[tfile][dline][nbelow][pequal][exclude]"},
      {"percent group", "%X %d %u %s", "[hex] [decimal] [unsigned] [string]"},
      {"codes of no keyword", "\x06\x41\x16\x41\x10LZ", "[6][65][22][65][16][76][90]"},
      {"keywords end runs", bytes({'a', 'a', 'a', 0x06, 0x02, 'a', 'a', 'a'}), "aaa[user]aaa"},
  });
}

TEST(SourceWriter, BytesThatCannotStandAsText) {
  expectSources({
      {"control bytes without a keyword", bytes({0x00, 0x0E, 0x1A, 0x1B, 0x7F}),
       "[0][14][26][27][127]"},
      {"lead bytes cut short", bytes({'x', 0x16}), "x[22]"},
      {"two lead bytes cut short", bytes({0x10, 'L'}), "[16]L"},
      {"equal numeric tokens", bytes({0, 0, 0, 0, 0}), "[0][0][0][0][0]"},
  });
}

}  // namespace
}  // namespace irtl
