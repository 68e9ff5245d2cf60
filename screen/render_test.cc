// The three outputs of a screen, and the PC character set behind the glyphs.
#include "screen/render.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"
#include "testkit/checks.h"

namespace irtl::screen {
namespace {

using testkit::showIrtl;

enum class Kind { kTerminal, kText, kHtml };

std::string render(Kind kind, std::string_view source, bool ice = false, bool showCodes = false) {
  ViewSettings view;
  view.showCodes = showCodes;
  Screen screen;
  showIrtl(screen, view, source);
  StringSink out;
  RenderSettings settings;
  settings.ice = ice;
  settings.showCodes = showCodes;
  settings.title = "irtlview: a<b>.bin";
  switch (kind) {
    case Kind::kTerminal:
      renderTerminal(out, screen, settings);
      break;
    case Kind::kText:
      renderText(out, screen, settings);
      break;
    case Kind::kHtml:
      renderHtml(out, screen, settings);
      break;
  }
  return out.text;
}

const std::string kBlanks79(79, ' ');

TEST(ViewerGlyphs, WellKnownPositionsOfTheCodePage) {
  struct Pair {
    uint8_t byte;
    uint32_t point;
  };
  const Pair pairs[] = {
      {0x00, 0x0020}, {0x01, 0x263A}, {0x0E, 0x266B}, {0x10, 0x25BA}, {0x1B, 0x2190},
      {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302},
      {0x80, 0x00C7}, {0x9B, 0x00A2}, {0x9E, 0x20A7}, {0xA8, 0x00BF}, {0xAE, 0x00AB},
      {0xAF, 0x00BB}, {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554},
      {0xCD, 0x2550}, {0xDB, 0x2588}, {0xDF, 0x2580}, {0xE0, 0x03B1}, {0xE1, 0x00DF},
      {0xE3, 0x03C0}, {0xF8, 0x00B0}, {0xFB, 0x221A}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const Pair& pair : pairs) {
    EXPECT_EQ(glyphCodePoint(pair.byte), pair.point) << "byte " << int(pair.byte);
  }
}

TEST(ViewerGlyphs, Utf8OfOneTwoAndThreeBytes) {
  std::string out;
  appendGlyph(out, 'A');
  appendGlyph(out, 0x82);  // é U+00E9
  appendGlyph(out, 0xC9);  // ╔ U+2554
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94");
}

TEST(ViewerTerminal, ColourEscapesPerRunOfCells) {
  struct Row {
    const char* name;
    const char* source;
    bool ice;
    std::string expected;
  };
  const Row rows[] = {
      // yellow is bright brown: 90 + 3; blue is the terminal's colour 4.
      {"colours", "[yellow on blue]A", false,
       "\x1b[0;93;44mA\x1b[0;37;40m" + kBlanks79 + "\x1b[0m\n"},
      // 0x9C: light red (91) on blue, blinking; with ice a bright blue background (104).
      {"blink", "[22][1][156]AB", false,
       "\x1b[0;91;44;5mAB\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m\n"},
      {"ice", "[22][1][156]AB", true,
       "\x1b[0;91;104mAB\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m\n"},
      {"glyphs as UTF-8", "[14][205]", false,
       "\x1b[0;37;40m\xE2\x99\xAB\xE2\x95\x90" + std::string(78, ' ') + "\x1b[0m\n"},
      {"a field is underlined", "[red][ul]", false,
       "\x1b[0;31;40;4m\xC2\xABul\xC2\xBB\x1b[0;37;40m" + std::string(76, ' ') + "\x1b[0m\n"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(render(Kind::kTerminal, row.source, row.ice), row.expected) << row.name;
  }
}

TEST(ViewerTerminal, CodesAreReversedAndListedWhenShown) {
  std::string out = render(Kind::kTerminal, "a[more]b", false, true);
  EXPECT_EQ(out, "\x1b[0;37;40ma\x1b[0;37;40;7mb\x1b[0;37;40m" + std::string(78, ' ') +
                     "\x1b[0m\ncodes:\n  row 1, column 2, byte 1: more\n");
}

TEST(ViewerText, GlyphsWithoutTrailingBlanks) {
  EXPECT_EQ(render(Kind::kText, "ab   \r\n[201][205]\r\n\r\nc"),
            "ab\n\xE2\x95\x94\xE2\x95\x90\n\nc\n");
  EXPECT_EQ(render(Kind::kText, "[locate][1][3]x"), "  x\n");
  EXPECT_EQ(render(Kind::kText, "x[tfile]", false, true),
            "x\ncodes:\n  row 1, column 2, byte 1: tfile\n");
}

TEST(ViewerTerminal, TrueColourIsTheExactPalette) {
  ViewSettings view;
  Screen screen;
  showIrtl(screen, view, "[brown on blue]A");
  StringSink out;
  RenderSettings settings;
  settings.trueColour = true;
  renderTerminal(out, screen, settings);
  EXPECT_EQ(out.text, "\x1b[0;38;2;170;85;0;48;2;0;0;170mA\x1b[0;38;2;170;170;170;48;2;0;0;0m" +
                          kBlanks79 + "\x1b[0m\n");
}

TEST(ViewerText, PageMarks) {
  StringSink out;
  renderPageMark(out, 12);
  EXPECT_EQ(out.text, "--- page 12 ---\n");
}

TEST(ViewerHtml, OneSelfContainedPage) {
  std::string page = render(Kind::kHtml, "[yellow on blue]A<[cls]");
  SCOPED_TRACE(page.substr(0, 4000));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</body></html>\n"));
  EXPECT_NE(page.find("<title>irtlview: a&lt;b&gt;.bin</title>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing is loaded from elsewhere";
  EXPECT_NE(page.find(".f14{color:#ffff55;--f:#ffff55}"), std::string::npos);
  EXPECT_NE(page.find(".b6{background:#aa5500}"), std::string::npos);
  EXPECT_NE(page.find(".s{width:640px;margin:0;background:#000;color:#aaa;--f:#aaa;"
                      "font:16px/16px v,monospace;white-space:pre}"),
            std::string::npos);
  // After cls: one row of blanks on black, which shows only the screen's ground; the last row
  // keeps a cell, so that its line is there.
  EXPECT_NE(page.find("<pre class=\"s\">\n </pre>\n</body>"), std::string::npos);
}

// The text between the screen's start tag (and the line feed HTML drops after it) and its end.
std::string screenOf(const std::string& page) {
  size_t start = page.find("<pre class=\"s\">\n");
  size_t end = page.find("</pre>");
  if (start == std::string::npos || end == std::string::npos) return "(no screen)";
  start += std::string_view("<pre class=\"s\">\n").size();
  return page.substr(start, end - start);
}

TEST(ViewerHtml, OneElementForCellsThatLookAlike) {
  struct Case {
    const char* name;
    const char* source;
    std::string screen;
  };
  const Case cases[] = {
      {"gray on black is the screen's own", "Hello, caller", "Hello, caller"},
      {"a blank on black joins the run around it; the end of the row is dropped",
       "[yellow]ab cd[gray]  ", "<i class=f14>ab cd</i>"},
      {"a full block shows its foreground alone", "[red]x[red on blue][219][red]y",
       "<i class=f4>x\xE2\x96\x88y</i>"},
      {"a blank shows its background alone", "[white on red]a[green on red] [white on red]b",
       "<i class=\"f15 b4\">a b</i>"},
      {"a glyph in its background colour is in that colour, blinking or not",
       "[blue on blue]Z[blink]Z", "<i class=\"f1 b1\">ZZ</i>"},
      {"a change of look closes the run", "[white on blue]ab[yellow on blue]c",
       "<i class=\"f15 b1\">ab</i><i class=\"f14 b1\">c</i>"},
      {"blinking", "[white][blink]k", "<i class=\"f15 k\">k</i>"},
      {"a blank on black between looks is the screen's", "[red]a [blue]b",
       "<i class=f4>a </i><i class=f1>b</i>"},
      {"rows are lines, down to the last one written; a last row that shows nothing keeps a "
       "blank",
       "a[cr][lf][cr][lf]b[cr][lf] [cr][lf]", "a\n\nb\n "},
      {"the rows line ends reach below the last one written are left out", "a[cr][lf][cr][lf]",
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screenOf(render(Kind::kHtml, c.source)), c.screen);
  }
}

TEST(ViewerHtml, CellsWithAStyleStandAloneAndTheLegend) {
  std::string page = render(Kind::kHtml, "[yellow on blue]A<&[blink]B[user][more]", false, true);
  SCOPED_TRACE(page.substr(0, 4000));
  // The field's marker «user» is drawn a cell at a time; yellow on blue is the escaped form (4
  // bytes), so the code is byte 12; it stands after «user», at column 11, on a cell nothing
  // was written to.
  EXPECT_EQ(screenOf(page),
            "<i class=\"f14 b1\">A&lt;&amp;</i><i class=\"f14 b1 k\">B</i>"
            "<i class=\"f14 b1 k m\">\xC2\xAB</i><i class=\"f14 b1 k m\">u</i>"
            "<i class=\"f14 b1 k m\">s</i><i class=\"f14 b1 k m\">e</i>"
            "<i class=\"f14 b1 k m\">r</i><i class=\"f14 b1 k m\">\xC2\xBB</i>"
            "<i class=c> </i>");
  EXPECT_NE(page.find("<tr><td>1</td><td>11</td><td>12</td><td>more</td></tr>"), std::string::npos);

  std::string ice = render(Kind::kHtml, "[yellow on blue][blink]B", true);
  EXPECT_EQ(screenOf(ice), "<i class=\"f14 b9\">B</i>");
  EXPECT_EQ(ice.find("<table"), std::string::npos) << "no legend without codes";
}

TEST(ViewerHtml, ASampleValueLeansInItsCell) {
  ViewSettings view;
  view.samples[0x02] = "Ada";  // user
  Screen screen;
  showIrtl(screen, view, "[white on blue][user]");
  StringSink out;
  renderHtml(out, screen, RenderSettings{});
  EXPECT_EQ(screenOf(out.text),
            "<i class=\"f15 b1 v\"><i>A</i></i><i class=\"f15 b1 v\"><i>d</i></i>"
            "<i class=\"f15 b1 v\"><i>a</i></i>");
}

// The font comes from the settings; pages after the head are headed.
TEST(ViewerHtml, TheFontFromTheSettingsAndHeadedPages) {
  ViewSettings view;
  Screen screen;
  showIrtl(screen, view, "x");
  StringSink out;
  RenderSettings settings;
  settings.font = "QUJD";
  renderHtmlHead(out, settings);
  renderHtmlPage(out, screen, settings, 1);
  renderHtmlPage(out, screen, settings, 2);
  renderHtmlEnd(out);
  EXPECT_NE(out.text.find("@font-face{font-family:v;src:url(data:font/woff;base64,QUJD)}"),
            std::string::npos);
  size_t first = out.text.find("<h2 class=\"p\">Page 1</h2>\n<pre class=\"s\">\nx</pre>\n");
  size_t second = out.text.find("<h2 class=\"p\">Page 2</h2>\n<pre class=\"s\">\nx</pre>\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(out.text.find("<!DOCTYPE", 1), std::string::npos) << "one head";
}

}  // namespace
}  // namespace irtl::screen
