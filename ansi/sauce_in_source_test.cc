// The SAUCE record in a converted source: the tokens as worked out from the form by hand, the
// record read back from them through the compiler's token events byte for byte, the source
// giving a display file of nothing, and what the reader makes of tokens a person wrote.
#include "ansi/sauce_in_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/sauce_in_source_for_test.h"
#include "ansi/source_writer.h"
#include "compiler/compile.h"
#include "platform/memory_platform.h"

namespace irtl::ansi {
namespace {

Sauce recordOfAnsi() {
  Sauce sauce;
  sauce.present = true;
  sauce.dataType = 1;
  sauce.fileType = 1;
  return sauce;
}

TEST(SauceInSource, TheTokensAfterTheHeader) {
  Sauce sauce = recordOfAnsi();
  sauce.title = "Dark] Tower";
  sauce.author = "Ada\x01";
  sauce.group = "C:\\ART";
  sauce.date = "19961231";
  sauce.flags = 0x05;
  sauce.ice = true;
  sauce.font = "IBM VGA";
  sauce.comments = {"Greets \"all\"", ""};
  EXPECT_EQ(sourceHeader("tower.ans", sauce),
            "[comment\r\n\ttower.ans: converted from ANSI art by ans2irtl.\r\n"
            "\tiCE colours: bit 7 of an attribute is a bright background, not blinking "
            "(irtlview --ice shows it so).\r\n]"
            "[comment sauce title \"Dark\\x5D Tower\"\r\n]"
            "[comment sauce author \"Ada\\x01\"\r\n]"
            "[comment sauce group \"C:\\x5CART\"\r\n]"
            "[comment sauce date \"19961231\"\r\n]"
            "[comment sauce flags ice letters-9\r\n]"
            "[comment sauce font \"IBM VGA\"\r\n]"
            "[comment sauce comment \"Greets \\x22all\\x22\"\r\n]"
            "[comment sauce comment \"\"\r\n]");
}

// What a record does not hold stays out; the flags and the font of a record that is not of
// character art or binary text mean nothing and stay out too; the iCE colours of a format
// without a record come alone.
TEST(SauceInSource, OnlyWhatTheRecordTells) {
  Sauce sauce = recordOfAnsi();
  sauce.author = "Ada";
  EXPECT_EQ(sauceInSource(sauce, false), "[comment sauce author \"Ada\"\r\n]");
  sauce.dataType = 6;  // XBin
  sauce.flags = 0x1F;
  sauce.font = "Amiga Topaz 1+";
  EXPECT_EQ(sauceInSource(sauce, false), "[comment sauce author \"Ada\"\r\n]");
  EXPECT_EQ(sauceInSource(sauce, true),
            "[comment sauce author \"Ada\"\r\n][comment sauce flags ice\r\n]");
  EXPECT_EQ(sauceInSource(Sauce{}, true), "[comment sauce flags ice\r\n]");
  EXPECT_EQ(sauceInSource(Sauce{}, false), "");
  sauce = recordOfAnsi();
  sauce.flags = 0xFE;
  EXPECT_EQ(sauceInSource(sauce, false),
            "[comment sauce flags letters-3 aspect-3 bit-5 bit-6 bit-7\r\n]");
  sauce.flags = 0x0A;
  EXPECT_EQ(sauceInSource(sauce, false), "[comment sauce flags letters-8 aspect-stretched\r\n]");
  sauce.flags = 0x10;
  EXPECT_EQ(sauceInSource(sauce, false), "[comment sauce flags aspect-square\r\n]");
}

// Every byte a field may hold comes back as it was, through the compiler, and the tokens give
// the display file nothing. 64 "]" bytes, four bytes each, do not fit one token: the line goes
// on in a second, and no token is longer than a token may be.
TEST(SauceInSource, EveryByteComesBackThroughTheCompiler) {
  Sauce sauce = recordOfAnsi();
  sauce.title = std::string(35, ']');
  sauce.author = "\\\"\r\n\t\x1A\x7F\xFF";
  sauce.group = std::string(" lead and trail ", 16);
  sauce.date = std::string("1996\0\x01xy", 8);
  sauce.flags = 0xFF;
  sauce.ice = true;
  sauce.font = "IBM VGA \xB0\xDB";
  for (int line = 0; line < 4; ++line) {
    std::string text;
    for (int byte = line * 64; byte < line * 64 + 64; ++byte)
      text.push_back(static_cast<char>(byte));
    sauce.comments.push_back(text);
  }
  sauce.comments.push_back(std::string(64, ']'));
  sauce.comments.push_back("");
  sauce.commentLines = static_cast<uint8_t>(sauce.comments.size());

  std::string source = sourceHeader("art.ans", sauce);
  EXPECT_NE(source.find("][comment sauce more \"\\x5D"), std::string::npos);
  SauceReadBack read = readSauceBack(source);
  EXPECT_TRUE(read.completed);
  EXPECT_EQ(read.display, "");
  EXPECT_FALSE(read.warned);
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  EXPECT_LE(read.longest, 256u) << "at most 255 bytes before the \"]\"";
  const Sauce& back = read.sauce;
  EXPECT_TRUE(back.present);
  EXPECT_EQ(sauceDifference(back, sauce, false), "");
  EXPECT_EQ(back.title, sauce.title);
  EXPECT_EQ(back.comments, sauce.comments);
  EXPECT_EQ(back.flags, 0xFF);
  EXPECT_TRUE(back.ice);
  EXPECT_EQ(back.dataType, 1) << "character art";
  EXPECT_EQ(back.fileType, 1) << "ANSi";
}

// The record stands at the start of the source, before anything gives a display byte: there a
// field given again replaces the one before and comment lines add up, and the tokens of an
// include are not the source's. A second art's header pasted below is a comment like any other.
TEST(SauceInSource, OnlyTheStartOfTheMainFileAndTheLaterFieldWins) {
  MemoryPlatform platform;
  platform.addFile("in.irt",
                   "[comment sauce title \"First\"\r\n][comment sauce comment \"one\"\r\n]"
                   "[include other.irt][comment sauce title \"Second\"][comment sauce comment "
                   "\"two\"]A[comment sauce title \"Third\"][comment sauce comment \"three\"]B");
  platform.addFile("other.irt", "[comment sauce author \"Included\"]");
  SauceReadBack read = readSauceBack(platform, "in.irt");
  ASSERT_TRUE(read.completed);
  EXPECT_EQ(read.display, "AB");
  EXPECT_EQ(read.sauce.title, "Second");
  EXPECT_EQ(read.sauce.author, "");
  EXPECT_EQ(read.sauce.comments, (std::vector<std::string>{"one", "two"}));
}

// Tokens as a person may write them: the words in any case, the hex digits in either, and what
// cannot be read named (the field then keeps what it had); a text too long is cut to what
// the record holds.
TEST(SauceInSource, WhatTheReaderMakesOfATokenWrittenByHand) {
  struct Case {
    const char* name;
    std::string text;
    SauceToken read;
    std::string problem;
    std::string title = "Old";
    uint8_t flags = 0x02;  // 8-pixel letters, as before the token
  };
  const Case cases[] = {
      {"any case", "COMMENT Sauce TITLE \"Up\\x5d\\x5D\" ]", SauceToken::kTaken, "", "Up]]"},
      {"a \"/\" before the first word", "/comment sauce title \"x\"]", SauceToken::kTaken, "", "x"},
      {"blanks and TABs between", " comment\tsauce  title\t\"x y\"\t ]", SauceToken::kTaken, "",
       "x y"},
      {"another comment", "comment the sauce title \"x\"]", SauceToken::kOther, ""},
      {"a field of no record", "comment sauce recipe \"x\"]", SauceToken::kOther, ""},
      {"no quotes", "comment sauce title Dark Tower ]", SauceToken::kLeft,
       "SAUCE title wants its text between double quotes"},
      {"no closing quote", "comment sauce title \"Dark ]", SauceToken::kLeft,
       "SAUCE title has no closing quote"},
      {"more after the quote", "comment sauce title \"Dark\" Tower]", SauceToken::kLeft,
       "SAUCE title has more after its closing quote"},
      {"a backslash of no escape", "comment sauce title \"a\\qb\"]", SauceToken::kLeft,
       "SAUCE title holds a backslash that is not followed by x and two hex digits"},
      {"an escape cut short", "comment sauce title \"a\\x5\"]", SauceToken::kLeft,
       "SAUCE title holds a backslash that is not followed by x and two hex digits"},
      {"too long", "comment sauce title \"" + std::string(36, 't') + "\"]", SauceToken::kCut,
       "SAUCE title takes at most 35 bytes; cut to: " + std::string(35, 't'), std::string(35, 't')},
      {"flags", "comment sauce flags ICE letters-9 aspect-square]", SauceToken::kTaken, "", "Old",
       0x15},
      {"no flags", "comment sauce flags]", SauceToken::kTaken, "", "Old", 0},
      {"a flag of no record", "comment sauce flags ice blink]", SauceToken::kLeft,
       "SAUCE flags: blink is none of ice letters-8 letters-9 letters-3 aspect-stretched "
       "aspect-square aspect-3 bit-5 bit-6 bit-7"},
      {"flags that exclude each other", "comment sauce flags letters-8 letters-9]",
       SauceToken::kLeft, "SAUCE flags: letters-9 and an earlier flag exclude each other"},
      {"more after no text", "comment sauce more \"x\"]", SauceToken::kLeft,
       "SAUCE more goes on from no text field of the record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SauceReader reader;
    reader.sauce = recordOfAnsi();
    reader.sauce.title = "Old";
    reader.sauce.flags = 0x02;
    std::string problem;
    EXPECT_EQ(readSauceToken(reader, c.text, false, problem), c.read);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(reader.sauce.title, c.title);
    EXPECT_EQ(reader.sauce.flags, c.flags);
  }
}

TEST(SauceInSource, MoreGoesOnAndTheLimitsHold) {
  SauceReader reader;
  std::string problem;
  EXPECT_EQ(readSauceToken(reader, "comment sauce title \"" + std::string(30, 'a') + "\" ]", false,
                           problem),
            SauceToken::kTaken);
  EXPECT_TRUE(reader.sauce.present);
  EXPECT_EQ(readSauceToken(reader, "comment sauce more \"bbbbbbbb\" ]", false, problem),
            SauceToken::kCut);
  EXPECT_EQ(reader.sauce.title, std::string(30, 'a') + "bbbbb");
  EXPECT_EQ(problem, "SAUCE title takes at most 35 bytes; cut to: " + reader.sauce.title);
  // After a token left out, "more" goes on from nothing.
  EXPECT_EQ(readSauceToken(reader, "comment sauce group Kite]", false, problem), SauceToken::kLeft);
  EXPECT_EQ(readSauceToken(reader, "comment sauce more \"x\"]", false, problem), SauceToken::kLeft);
  EXPECT_EQ(problem, "SAUCE more goes on from no text field of the record");
  EXPECT_EQ(reader.sauce.title, std::string(30, 'a') + "bbbbb");
  // A token of the form over 255 bytes was cut short by the compiler and is not read.
  EXPECT_EQ(
      readSauceToken(reader, "comment sauce author \"" + std::string(234, 'x'), true, problem),
      SauceToken::kLeft);
  EXPECT_EQ(problem, "SAUCE author is over 255 bytes: the comment is dropped unread");
  EXPECT_EQ(reader.sauce.author, "");
  for (int line = 0; line < 255; ++line) {
    ASSERT_EQ(readSauceToken(reader, "comment sauce comment \"c\"]", false, problem),
              SauceToken::kTaken);
  }
  EXPECT_EQ(readSauceToken(reader, "comment sauce comment \"c\"]", false, problem),
            SauceToken::kLeft);
  EXPECT_EQ(problem, "SAUCE comment: the record holds at most 255 comment lines");
  EXPECT_EQ(reader.sauce.comments.size(), 255u);
  EXPECT_EQ(reader.sauce.commentLines, 255);
}

}  // namespace
}  // namespace irtl::ansi
