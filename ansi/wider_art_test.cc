// Whether art whose rows wrapped looks wider than it was drawn, sign by sign, on small
// hand-made art read as ans2irtl reads it: the rows of 80-column art that rely on the wrap are
// no sign.
#include "ansi/wider_art.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ansi/art_files_for_test.h"
#include "ansi/drawn_art_for_test.h"
#include "testkit/bytes.h"
#include "testkit/checks.h"

namespace irtl::ansi {
namespace {

std::string line(size_t glyphs, char glyph = 'x') {
  return std::string(glyphs, glyph) + "\r\n";
}

std::string lines(size_t count, size_t glyphs) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += line(glyphs);
  return out;
}

std::string recordOfWidth(uint16_t width) {
  SauceFields fields;
  fields.info1 = width;
  return sauceTail(fields);
}

struct WiderCase {
  const char* name;
  std::string fileName;
  std::string art;
  WidthSign sign;
  uint32_t width;
  bool fromPipe = false;
  uint32_t columns = 0;  // --columns
};

void PrintTo(const WiderCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<WiderCase>& widerCases() {
  constexpr WidthSign kNone = WidthSign::kNone;
  constexpr WidthSign kLines = WidthSign::kLines;
  constexpr WidthSign kName = WidthSign::kName;
  constexpr WidthSign kSauce = WidthSign::kSauce;
  const std::string cursorLine = "a\x1B[130Cb\r\n";  // b reaches column 132
  const std::string tabLine = std::string(16, '\t') + "abcd\r\n";
  // Both reach column 132, not 232 or 152.
  const std::string backLine = std::string(100, 'x') + "\r" + line(132, 'y');
  const std::string leftLine = std::string(122, 'x') + "\x1B[20D" + line(30, 'y');
  const std::string block = "\xE2\x96\x88";  // a UTF-8 character, one glyph
  std::string blocks;
  for (int i = 0; i < 132; ++i) blocks += block;
  static const std::vector<WiderCase> kCases = {
      // 80-column art whose full rows go on into the next row: lines of 82, 84, 5 and 161.
      {"80-column art relying on the wrap", "a.ans",
       line(80 + 2) + line(80 + 4) + line(5) + line(160 + 1), kNone, 0},
      // Full rows of a menu, each followed by an item of the same length: lines of 86.
      {"80-column rows followed by rows of one length", "a.ans",
       testkit::times(std::string(80, '-') + "  Menu\r\n", 3) + "Choose:", kNone, 0},
      {"rows of one width above 80", "a.ans", lines(4, 132) + "end", kLines, 132},
      {"more than three quarters of the lines of one width", "a.ans",
       lines(7, 132) + line(100) + line(20), kLines, 132},
      {"three quarters is not more", "a.ans", lines(6, 132) + line(100) + line(20), kNone, 0},
      {"short lines count against", "a.ans", lines(4, 132) + lines(2, 40), kNone, 0},
      {"empty lines do not count", "a.ans", lines(4, 132) + "\r\n\r\n\r\n\r\n", kLines, 132},
      {"three lines of one width are too few", "a.ans", lines(3, 132), kNone, 0},
      {"the last line without a line end counts", "a.ans", lines(3, 132) + std::string(132, 'x'),
       kLines, 132},
      {"cursor moves right count toward the width", "a.ans", testkit::times(cursorLine, 4), kLines,
       132},
      {"a TAB counts to its stop", "a.ans", testkit::times(tabLine, 4), kLines, 132},
      {"CR and cursor moves left go back", "a.ans", backLine + backLine + leftLine + leftLine,
       kLines, 132},
      {"UTF-8 characters are one glyph each", "a.ans", testkit::times(blocks + "\r\n", 4), kLines,
       132},
      {"lines wider than the widest art are no width", "a.ans", lines(4, 1100), kNone, 0},
      {"the whole art on one line", "a.ans", std::string(2000, 'x'), kNone, 0},
      {"PCBoard art's lines", "a.pcb", "@X1F" + lines(4, 132), kLines, 132},
      {"a number after - in the name", "logo-132.ans", line(90), kName, 132},
      {"a number after _ in the name, text after it", "logo_100x50.ans", line(90), kName, 100},
      {"the name's last number", "pack-2-132.ans", line(90), kName, 132},
      {"a number no wider than the art drawn", "logo-80.ans", line(90), kNone, 0},
      {"a number past the widest art", "logo-2026.ans", line(90), kNone, 0},
      {"a number without - or _", "logo132.ans", line(90), kNone, 0},
      {"no row wrapped, no sign needed", "logo-132.ans", line(60) + lines(3, 80 - 1), kNone, 0},
      {"the name before the lines", "logo-100.ans", lines(4, 132), kName, 100},
      {"a record met after the art from a pipe", "-", line(90) + recordOfWidth(132), kSauce, 132,
       true},
      {"a record from a pipe that gives 80 columns", "-", line(90) + recordOfWidth(80), kNone, 0,
       true},
      {"a width given by --columns", "logo-132.ans", lines(4, 132), kNone, 0, false, 80},
      {"a width given by the record", "logo-132.ans", lines(4, 132) + recordOfWidth(80), kNone, 0},
  };
  return kCases;
}

class WiderArtSigns : public ::testing::TestWithParam<WiderCase> {};

TEST_P(WiderArtSigns, AsWorkedOutByHand) {
  const WiderCase& c = GetParam();
  ArtOptions options;
  options.columns = c.columns;
  Drawn drawn = draw(c.fileName, c.art, options, 0, c.fromPipe);
  ASSERT_EQ(drawn.outcome, ReadOutcome::kRead);
  WiderArt wider = widerArt(*drawn.screen, drawn.read);
  EXPECT_EQ(wider.sign, c.sign);
  EXPECT_EQ(wider.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Signs, WiderArtSigns, ::testing::ValuesIn(widerCases()),
                         testkit::NameOfCase());

TEST(WiderArt, OnlyTheNamesLastPartLessItsExtensionGivesAWidth) {
  EXPECT_EQ(widthInName("art-132/logo.ans"), 0u);
  EXPECT_EQ(widthInName("art/logo-132"), 132u);
  EXPECT_EQ(widthInName("logo.ans-132"), 0u);
  EXPECT_EQ(widthInName("-0132.ans"), 132u);
  EXPECT_EQ(widthInName("logo-00132.ans"), 0u);
  EXPECT_EQ(widthInName("logo-0.ans"), 0u);
  EXPECT_EQ(widthInName("logo-1024.ans"), 1024u);
  EXPECT_EQ(widthInName("logo-1025.ans"), 0u);
}

TEST(WiderArt, TheTextNamesTheWidthAndItsSign) {
  EXPECT_EQ(widerArtText({WidthSign::kLines, 132}),
            "the art looks 132 columns wide (most of its lines are)");
  EXPECT_EQ(widerArtText({WidthSign::kName, 100}),
            "the art looks 100 columns wide (its name says so)");
  EXPECT_EQ(widerArtText({WidthSign::kSauce, 160}),
            "the art looks 160 columns wide (its SAUCE record says so)");
}

}  // namespace
}  // namespace irtl::ansi
