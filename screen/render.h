// The three ways to show a screen: a terminal with colour escapes, plain text, a web page.
#pragma once

#include <string_view>

#include "screen/screen.h"
#include "screen/text_sink.h"

namespace irtl::screen {

struct RenderSettings {
  bool ice = false;        // bit 7 of an attribute is a bright background, not blinking
  bool showCodes = false;  // terminal and text: list the commands without a glyph after
  // The web page's title, as a page may hold it (UTF-8 text without control characters; the
  // renderer escapes what HTML gives a meaning).
  std::string_view title;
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
// UTF-8 glyphs only, trailing blanks of each row dropped, each row ending in LF.
void renderText(TextSink& out, const Screen& screen, const RenderSettings& settings);
// One self-contained HTML page: a grid of 10 by 20 pixel cells, inline CSS, no scripts.
void renderHtml(TextSink& out, const Screen& screen, const RenderSettings& settings);

}  // namespace irtl::screen
