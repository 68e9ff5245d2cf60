// Whether art whose width nobody gave looks wider than it was drawn, so that its wrapped rows
// are worth a warning: art that fills its rows and relies on the wrap is common, and is no
// sign. The signs, strongest first: a SAUCE record met only after the art was drawn (from a
// pipe) that gives more columns; a number in the file's name, such as "-132" or "_100"; or
// lines of one width past the last column: at least 4, and more than three quarters of the
// lines that draw a glyph (as a picture turned into ANSI art for a terminal has them). A line's
// width is the farthest column a glyph of it reaches, counted as if the art had no last column
// (TAB, ESC [ C and D move on that count; CR, and a cursor placed on a row, set it). A full row
// that the wrap goes on from makes a line of 80 and the next row's glyphs: such lines are
// seldom of one width, and seldom nearly all of the art.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/art_reader.h"

namespace irtl::ansi {

enum class WidthSign : uint8_t { kNone, kSauce, kName, kLines };

struct WiderArt {
  WidthSign sign = WidthSign::kNone;
  uint32_t width = 0;  // the width the sign gives
};

// The width that a number after '-' or '_' in the last part of `name` (less its extension)
// gives, the last such number of at most 4 digits that is a width art may be drawn in (1 to
// kMaxWidth); 0 when there is none.
uint32_t widthInName(std::string_view name);

// Whether the art drawn on `screen`, some of its rows wrapped, looks wider than it was drawn;
// never when a width was given.
WiderArt widerArt(const AnsiScreen& screen, const ArtRead& read);

// "the art looks N columns wide (WHY)", of art that does.
std::string widerArtText(const WiderArt& wider);

}  // namespace irtl::ansi
