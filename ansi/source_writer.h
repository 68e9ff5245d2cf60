// IRTL source that draws the cells of an ANSI screen on the display-file screen: text as text,
// a colour phrase where the attribute changes, a line end after each row that does not fill
// the 80 columns, and [right] over a few cells the art never wrote when that is shorter than
// two colour changes. What the display file cannot show the screen has counted as it drew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/sauce.h"
#include "ansi/shown_glyph.h"

namespace irtl::ansi {

// What the header tells of the art besides its SAUCE record: its format, whether the format
// shows bit 7 as a bright background, and the font it is drawn in when that is not the PC
// font (the record's name for it, or the art's own).
struct ArtOrigin {
  std::string_view type = "ANSI";
  bool ice = false;
  std::string_view font;
};

// The opening comment token: the file's name and format; whether the art asks for iCE colours,
// and its font when that is not the PC font and the record does not name it. Then the SAUCE
// record, and the iCE colours its format asks for, as the comment tokens of sauce_in_source.h.
std::string sourceHeader(std::string_view name, const Sauce& sauce, const ArtOrigin& origin = {});

// The attribute the display file has reached (0x07 before the first row), and whether the
// last byte written is a "%" that a letter after it would make a command.
struct RowWriter {
  uint8_t attribute = screen::kStartAttribute;
  bool afterPercent = false;
};

// Appends the source of row `row` to `out`, with the line end after it unless it is the last.
void writeRow(const AnsiScreen& screen, uint32_t row, RowWriter& writer, std::string& out);

// The whole source: the header and every row.
std::string convertScreen(const AnsiScreen& screen, const Sauce& sauce, std::string_view name);

}  // namespace irtl::ansi
