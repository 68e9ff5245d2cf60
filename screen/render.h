// The ways to show a screen: a terminal with colour escapes, plain text, a web page. A file of
// several pages shows them one after another, each after its mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.h"
#include "screen/text_sink.h"

namespace irtl::screen {

struct RenderSettings {
  bool ice = false;         // bit 7 of an attribute is a bright background, not blinking
  bool showCodes = false;   // terminal and text: list the commands without a glyph after
  bool trueColour = false;  // terminal: the exact PC palette as 24-bit colours
  // The web page's title, as a page may hold it (UTF-8 text without control characters; the
  // renderer escapes what HTML gives a meaning).
  std::string_view title;
  // The web page's font: the base64 text of a WOFF file of the 256 glyphs of the PC font, the
  // glyph of byte b mapped from glyphCodePoint(b), 8 by 16 pixels each at 16 pixels, outlines
  // that fill whole pixels (picture/web_font.h).
  std::string_view font;
};

// The colours a cell shows: foreground 0 to 15, background 0 to 7 (0 to 15 with ice).
struct CellColours {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool blink = false;
};
CellColours coloursOf(uint8_t attribute, bool ice);

// Select Graphic Rendition escapes and UTF-8, each row ending in LF.
void renderTerminal(TextSink& out, const Screen& screen, const RenderSettings& settings);
// One row of renderTerminal: its escapes and glyphs, then the reset and LF that end it,
// appended to `line`. `cellEnds`, unless null, gets for each of the kColumns cells the size of
// `line` once that cell's glyph is in: where a terminal that is given the row shows the cell.
void appendTerminalRow(std::string& line, const Screen& screen, uint32_t row,
                       const RenderSettings& settings, uint32_t* cellEnds);
// UTF-8 glyphs only, trailing blanks of each row dropped, each row ending in LF.
void renderText(TextSink& out, const Screen& screen, const RenderSettings& settings);
// The line that marks page `page` (from 1) of the terminal and the text.
void renderPageMark(TextSink& out, uint32_t page);

// One self-contained HTML page, inline CSS, no scripts (screen/web_page.cc): the head, then
// each page (the rows of its picture, pictureRows, as lines of text in the font of the settings, 8
// by 16 pixels a cell, the cells that look alike side by side in one element; headed "Page N"
// unless `page` is 0; and the list of its commands without a glyph), then the end.
void renderHtmlHead(TextSink& out, const RenderSettings& settings);
void renderHtmlPage(TextSink& out, const Screen& screen, const RenderSettings& settings,
                    uint32_t page);
void renderHtmlEnd(TextSink& out);
// A page of one screen, unmarked.
void renderHtml(TextSink& out, const Screen& screen, const RenderSettings& settings);

}  // namespace irtl::screen
