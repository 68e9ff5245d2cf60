// What libansilove's ANSI loader is given to draw a screen: ANSI text naming only the cells that
// show something. The loader draws on a canvas that starts black and draws each character it
// reads, so a blank on black is stepped over instead of drawn; the binary form would draw every
// cell of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/fonts.h"
#include "screen/screen.h"

namespace irtl::picture {

// The cells of the first `rows` rows of `shown` that show more than black, reached by line
// feeds and ESC [ n C and coloured by ESC [ ... m, for the loader with its iCE colours on (a
// bright background is bit 7, blinking has no picture), so that it draws each where it stands;
// a last row that would show nothing gets a blank on black, so that the loader counts every
// row. A glyph in its background colour is a blank on that colour, and so are the glyphs that
// the font (`shapes`) draws without a pixel, or with every pixel (on its foreground). False
// when a cell to be drawn holds a glyph that ANSI text cannot hold (screen::hiddenInAnsiArt):
// the loader would move the cursor or stop there.
bool loaderText(const screen::Screen& shown, uint32_t rows, bool ice, const GlyphShapes& shapes,
                std::vector<uint8_t>& text);

}  // namespace irtl::picture
