// The SAUCE record of irtlview's ANSI art: the fields a source's comments keep, the art's own
// record, the options that override them, and the warnings of what cannot be taken whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/art_files_for_test.h"
#include "ansi/sauce.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/exported_sauce.h"
#include "viewer/irtlview.h"

namespace irtl {
namespace {

int run(MemoryPlatform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  return testkit::runWith(platform, runViewer, args);
}

// The record (and comment block) at the end of the ANSI art `name`.
ansi::Sauce recordOf(MemoryPlatform& platform, const std::string& name) {
  ansi::Sauce sauce;
  const std::string* art = platform.file(name);
  EXPECT_NE(art, nullptr) << name;
  if (art == nullptr) return sauce;
  EXPECT_TRUE(ansi::readSauce(reinterpret_cast<const uint8_t*>(art->data() + art->size()),
                              art->size(), sauce));
  return sauce;
}

const std::string kSauceTokens =
    "[comment\r\n\tart.ans: converted from ANSI art by ans2irtl.\r\n]"
    "[comment sauce title \"Dark\\x5D Tower\"\r\n]"
    "[comment sauce author \"Ada\\x01\"\r\n]"
    "[comment sauce group \"Kite\"\r\n]"
    "[comment sauce date \"19961231\"\r\n]"
    "[comment sauce flags ice letters-9 aspect-square\r\n]"
    "[comment sauce font \"Amiga Topaz 1+\"\r\n]"
    "[comment sauce comment \"Greets\"\r\n]"
    "[comment sauce comment \"\"\r\n]";

TEST(SauceRecord, TheSourcesCommentsAreTheRecordOfItsArt) {
  MemoryPlatform platform;
  platform.addFile("x.irt", kSauceTokens + "[white on blue]Hi");
  ASSERT_EQ(run(platform, {"--source", "x.irt", "--ans", "y.ans"}), kViewed)
      << platform.stderrBytes();
  EXPECT_EQ(platform.stderrBytes(), "");
  const std::string& art = *platform.file("y.ans");
  // ESC [0m, the row, ESC [0m, 0x1A, then the comment block of two lines.
  const std::string body = "\x1b[0m\x1b[1;44mHi\x1b[0m\x1a";
  ASSERT_EQ(art.size(), body.size() + 5 + 128 + 128);
  EXPECT_EQ(art.substr(0, body.size()), body);
  EXPECT_EQ(art.substr(body.size(), 5 + 128),
            "COMNTGreets" + std::string(58, ' ') + std::string(64, ' '));
  const std::string record = art.substr(body.size() + 5 + 128);
  EXPECT_EQ(record, "SAUCE00Dark] Tower" + std::string(24, ' ') + "Ada\x01" + std::string(16, ' ') +
                        "Kite" + std::string(16, ' ') + "19961231" + std::string("\x11\0\0\0", 4) +
                        "\x01\x01" + std::string("\x50\0\x01\0\0\0\0\0", 8) + "\x02\x15" +
                        "Amiga Topaz 1+" + std::string(8, '\0'));
}

// What the options give wins, even empty; what they leave is the record's; a value longer than
// its field is cut with a warning, and not refused.
TEST(SauceRecord, TheOptionsOverrideTheRecordAndAreCutToIt) {
  MemoryPlatform platform;
  platform.addFile("x.irt", kSauceTokens + "Hi");
  const std::string title = "The title of the art, longer than 35";
  ASSERT_EQ(run(platform, {"--source", "x.irt", "--ans", "y.ans", "--title", title, "--group", "",
                           "--author", "\x1b[2J A very long name of 21"}),
            kViewed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlview: warning: --title takes at most 35 bytes; cut to: The title of the art, "
            "longer than 3\n"
            "irtlview: warning: --author takes at most 20 bytes; cut to: \\x1B[2J A very long "
            "nam\n");
  ansi::Sauce sauce = recordOf(platform, "y.ans");
  EXPECT_EQ(sauce.title, title.substr(0, 35));
  EXPECT_EQ(sauce.author, "\x1b[2J A very long nam");
  EXPECT_EQ(sauce.group, "");
  EXPECT_EQ(sauce.date, "19961231");
  EXPECT_EQ(sauce.font, "Amiga Topaz 1+");
  EXPECT_EQ(sauce.flags, 0x15);
  EXPECT_EQ(sauce.comments, (std::vector<std::string>{"Greets", ""}));
}

// Art read with --ansi-in keeps its record in the export, as a source does.
TEST(SauceRecord, TheArtsOwnRecordGoesIntoTheExport) {
  ansi::SauceFields fields;
  fields.title = "Glow";
  fields.author = "Ada";
  fields.info1 = 80;
  fields.info2 = 1;
  fields.flags = 0x05;
  fields.font = "IBM VGA 866";
  MemoryPlatform platform;
  platform.addFile("art.ans", "\x1b[5;31mA" + ansi::sauceTail(fields));
  ASSERT_EQ(run(platform, {"--ansi-in", "art.ans", "--ans", "y.ans"}), kViewed);
  ansi::Sauce sauce = recordOf(platform, "y.ans");
  EXPECT_EQ(sauce.title, "Glow");
  EXPECT_EQ(sauce.author, "Ada");
  EXPECT_EQ(sauce.date, "20260101");
  EXPECT_EQ(sauce.flags, 0x05);
  EXPECT_TRUE(sauce.ice);
  EXPECT_EQ(sauce.font, "IBM VGA 866");
}

// The comments of a source read once (the standard input), and of a source that writes no
// byte, are taken too; those of an included file are not the source's.
TEST(SauceRecord, OnePassNoBytesAndIncludes) {
  MemoryPlatform piped;
  piped.setStdin("[comment sauce title \"Piped\"\r\n][comment sauce flags ice\r\n]Hi");
  ASSERT_EQ(run(piped, {"--source", "-", "--ans", "y.ans"}), kViewed) << piped.stderrBytes();
  EXPECT_EQ(recordOf(piped, "y.ans").title, "Piped");
  EXPECT_TRUE(recordOf(piped, "y.ans").ice);

  MemoryPlatform empty;
  empty.addFile("x.irt", "[comment sauce group \"Kite\"]");
  ASSERT_EQ(run(empty, {"--source", "x.irt", "--ans", "y.ans"}), kViewed);
  EXPECT_EQ(recordOf(empty, "y.ans").group, "Kite");

  MemoryPlatform included;
  included.addFile("x.irt", "[include part.irt]A");
  included.addFile("part.irt", "[comment sauce title \"Part\"]B");
  ASSERT_EQ(run(included, {"--source", "x.irt", "--ans", "y.ans"}), kViewed);
  ansi::Sauce sauce = recordOf(included, "y.ans");
  EXPECT_EQ(sauce.title, "");
  EXPECT_EQ(sauce.date, "20261222") << "today's";
  EXPECT_EQ(sauce.font, "IBM VGA");
  EXPECT_EQ(sauce.flags, 0x02) << "8-pixel letters, blinking";
}

// A comment of the form that cannot be read is warned of once, with its place, and the rest
// of the record is still taken; the view goes on.
TEST(SauceRecord, ACommentThatCannotBeReadIsWarnedOf) {
  MemoryPlatform platform;
  platform.addFile("x.irt",
                   "[comment sauce title \"Dark\r\n][comment sauce author \"\\q\"\r\n]"
                   "[comment sauce group \"" +
                       std::string(21, 'g') + "\"][comment sauce flags blink]Hi");
  ASSERT_EQ(run(platform, {"--source", "x.irt", "--ans", "y.ans"}), kViewed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlview: warning: x.irt:1:1: SAUCE title has no closing quote\n"
            "irtlview: warning: x.irt:2:2: SAUCE author holds a backslash that is not followed by "
            "x and two hex digits\n"
            "irtlview: warning: x.irt:3:2: SAUCE group takes at most 20 bytes; cut to: " +
                std::string(20, 'g') +
                "\n"
                "irtlview: warning: x.irt:3:47: SAUCE flags: blink is none of ice letters-8 "
                "letters-9 letters-3 aspect-stretched aspect-square aspect-3 bit-5 bit-6 bit-7\n");
  ansi::Sauce sauce = recordOf(platform, "y.ans");
  EXPECT_EQ(sauce.title, "");
  EXPECT_EQ(sauce.group, std::string(20, 'g'));
}

// The record is read from the comment tokens at the start of the source: before the first token
// or text that gives a display byte (labels, empty tokens and an include of nothing give none).
// A comment of the form after that is a comment like any other, never read nor warned of; the
// watch, which follows the places of everything, reads the same.
TEST(SauceRecord, OnlyTheCommentsAtTheStartOfTheSource) {
  struct Case {
    const char* name;
    std::string source;
    std::string title;
    std::string author;
    bool warned = false;  // of the author's token at the start
  };
  const std::string later = "[comment sauce title \"Later\"][comment sauce group \"\\q\"]";
  const std::string warning =
      "irtlview: warning: x.irt:3:59: SAUCE author holds a backslash that is not followed by x "
      "and two hex digits\n";
  const Case cases[] = {
      {"nothing gives a byte before them",
       "[comment header\r\n][comment sauce title \"First\"\r\n][/start][][include empty.irt]"
       "[comment sauce author \"Ada\"][comment sauce author \"\\q\"]A" +
           later + "B[start]",
       "First", "Ada", true},
      {"text before them", "\r\n" + later, "", ""},
      {"a colour before them", "[red]" + later, "", ""},
      {"a literal bracket before them", "[[" + later, "", ""},
      {"an include that gives a byte", "[include part.irt]" + later, "", ""},
      {"a copy that gives a byte", "[copy part.irt]" + later, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform platform;
    platform.addFile("x.irt", c.source);
    platform.addFile("empty.irt", "[comment sauce author \"Included\"]");
    platform.addFile("part.irt", "P");
    ASSERT_EQ(run(platform, {"--source", "x.irt", "--ans", "y.ans"}), kViewed);
    EXPECT_EQ(platform.stderrBytes(), c.warned ? warning : "");
    ansi::Sauce sauce = recordOf(platform, "y.ans");
    EXPECT_EQ(sauce.title, c.title);
    EXPECT_EQ(sauce.author, c.author);
    EXPECT_EQ(sauce.group, "");

    MemoryPlatform watched;
    watched.addFile("x.irt", c.source);
    watched.addFile("empty.irt", "[comment sauce author \"Included\"]");
    watched.addFile("part.irt", "P");
    ASSERT_EQ(run(watched, {"--watch", "--text", "--source", "x.irt"}), kViewed);
    EXPECT_EQ(watched.stderrBytes().find("SAUCE") != std::string::npos, c.warned)
        << watched.stderrBytes();
    if (c.warned) {
      EXPECT_TRUE(watched.stderrBytes().starts_with(warning));
    }
  }
}

// A source's iCE flag draws bit 7 as a bright background in every view, as --ice does.
TEST(SauceRecord, TheIceFlagOfASourceComesByItself) {
  const std::string screen = "[white on red][blink]x";
  MemoryPlatform asked;
  asked.addFile("x.irt", screen);
  ASSERT_EQ(run(asked, {"--ice", "--source", "x.irt", "--html", "ice.html"}), kViewed);
  MemoryPlatform kept;
  kept.addFile("x.irt", "[comment sauce flags ice\r\n]" + screen);
  ASSERT_EQ(run(kept, {"--source", "x.irt", "--html", "ice.html"}), kViewed);
  MemoryPlatform plain;
  plain.addFile("x.irt", screen);
  ASSERT_EQ(run(plain, {"--source", "x.irt", "--html", "ice.html"}), kViewed);
  EXPECT_EQ(*kept.file("ice.html"), *asked.file("ice.html"));
  EXPECT_NE(*plain.file("ice.html"), *asked.file("ice.html"));
}

TEST(SauceRecord, TheExportedFieldsWhereTheRecordLeavesThem) {
  viewer::CommandLine line;
  ansi::Sauce none;
  screen::SauceRecord record = viewer::exportedSauce(line, none, false, "20261222");
  EXPECT_EQ(record.title, "");
  EXPECT_EQ(record.date, "20261222");
  EXPECT_EQ(record.flags, 0x02);
  EXPECT_EQ(record.font, "IBM VGA");
  EXPECT_FALSE(record.ice);

  // A record of character art without a letter spacing or a font: 8 pixels, IBM VGA.
  ansi::Sauce legacy;
  legacy.present = true;
  legacy.dataType = 1;
  legacy.flags = 0x11;  // iCE colours (taken from `ice` alone), square pixels
  record = viewer::exportedSauce(line, legacy, true, "20261222");
  EXPECT_EQ(record.flags, 0x12);
  EXPECT_TRUE(record.ice);
  EXPECT_EQ(record.font, "IBM VGA");

  // The flags and the font of an XBin record tell nothing of ANSI art.
  ansi::Sauce xbin;
  xbin.present = true;
  xbin.dataType = 6;
  xbin.flags = 0x1C;
  xbin.font = "Amiga Topaz 1+";
  xbin.date = "19990101";
  record = viewer::exportedSauce(line, xbin, false, "20261222");
  EXPECT_EQ(record.flags, 0x02);
  EXPECT_EQ(record.font, "IBM VGA");
  EXPECT_EQ(record.date, "19990101");
}

}  // namespace
}  // namespace irtl
