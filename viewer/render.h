// The three ways to show a screen: a terminal with colour escapes, plain text, a web page.
#pragma once

#include <string_view>

#include "viewer/output.h"
#include "viewer/screen.h"

namespace irtl::viewer {

struct RenderSettings {
  bool ice = false;        // bit 7 of an attribute is a bright background, not blinking
  bool showCodes = false;  // terminal and text: list the commands without a glyph after
  std::string_view title;  // the web page's title: the name of what is shown
};

// The colours a cell shows: foreground 0 to 15, background 0 to 7 (0 to 15 with ice).
struct CellColours {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool blink = false;
};
CellColours coloursOf(uint8_t attribute, bool ice);

// Select Graphic Rendition escapes and UTF-8, each row ending in LF.
void renderTerminal(Output& out, const Screen& screen, const RenderSettings& settings);
// UTF-8 glyphs only, trailing blanks of each row dropped, each row ending in LF.
void renderText(Output& out, const Screen& screen, const RenderSettings& settings);
// One self-contained HTML page: a grid of 10 by 20 pixel cells, inline CSS, no scripts.
void renderHtml(Output& out, const Screen& screen, const RenderSettings& settings);

}  // namespace irtl::viewer
