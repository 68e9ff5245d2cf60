// A screen as ANSI art: the glyphs in the PC character set (or UTF-8, for terminals) with
// ESC [ m where the attribute changes, so that an ANSI screen (ans2irtl's, the art galleries'
// renderers) reading it gives the same cells, followed by 0x1A and a SAUCE record (with its
// comment block before it, when it has comment lines).
//
// Each row is its cells up to the last that is not a blank in 0x07 (what ANSI art leaves
// unwritten), then CR LF, except after a row that fills its 80 columns (the cursor has gone
// to the next row by itself) and after the last row. Four blanks or more in 0x07 inside a row
// are stepped over with ESC [ n C. The last row is written to its end with its last cell drawn
// by ESC [ K (a cell written there would add a row), and holds at least one cell, so that the
// art has all the rows of the screen's picture (pictureRows), and the record that height.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/sauce_record.h"
#include "screen/screen.h"
#include "screen/text_sink.h"

namespace irtl::screen {

struct AnsiArtSettings {
  bool utf8 = false;  // UTF-8 for a terminal: every row ends in ESC [ 0 m CR LF, no record
  // The record's fields (its iCE flag: bit 7 is a bright background) and its comment lines; the
  // art's size and height are the art's.
  SauceRecord sauce;
};

// Cells the PC character set cannot put in ANSI art: the glyphs of TAB, LF, CR, 0x1A and ESC,
// which move the cursor, end the art or start a sequence. They are written as blanks.
struct AnsiArtCounts {
  uint64_t hiddenGlyphs = 0;
};

// True for a glyph byte that ANSI art cannot hold as itself.
bool hiddenInAnsiArt(uint8_t glyph);

// The escape ESC [ ... m from the attribute `from` to `to`, as ANSI screens read it. Turning
// bright or bit 7 off takes a reset; otherwise only what changes is given, bright (1) and bit 7
// (5) before the colours, as readers that add 8 to the colour they have when they meet 1 or 5
// need. At most "ESC [ 0 ; 1 ; 5 ; 3x ; 4x m".
std::string attributeChange(uint8_t from, uint8_t to);

void renderAnsiArt(TextSink& out, const Screen& screen, const AnsiArtSettings& settings,
                   AnsiArtCounts& counts);

}  // namespace irtl::screen
