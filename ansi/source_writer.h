// IRTL source that draws the cells of an ANSI screen on the display-file screen: text as text,
// a colour phrase where the attribute changes, a line end after each row that does not fill
// the 80 columns, and [right] over a few cells the art never wrote when that is shorter than
// two colour changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/sauce.h"
#include "screen/screen.h"

namespace irtl::ansi {

// The columns of the display-file screen; the art's columns past these are not carried over.
inline constexpr uint32_t kSourceColumns = screen::kColumns;

// What the conversion could not carry over.
struct ConversionCounts {
  uint64_t hiddenGlyphs = 0;  // control glyphs a display file cannot show, written as blanks
  uint64_t droppedCells = 0;  // written cells in the columns past kSourceColumns
};

// The glyph a display file shows for the art's glyph: itself, or a blank for a control byte
// that a display file takes as a command or shows as nothing (screen::showsAsGlyph).
uint8_t shownGlyph(uint8_t glyph);

// The opening comment token: the file's name and, when there is a SAUCE record, its title,
// author and group.
std::string sourceHeader(std::string_view name, const Sauce& sauce);

// The attribute the display file has reached; 0x07 before the first row.
struct RowWriter {
  uint8_t attribute = screen::kStartAttribute;
  ConversionCounts counts;
};

// Appends the source of row `row` to `out`, with the line end after it unless it is the last.
void writeRow(const AnsiScreen& screen, uint32_t row, RowWriter& writer, std::string& out);

// The whole source: the header and every row.
std::string convertScreen(const AnsiScreen& screen, const Sauce& sauce, std::string_view name,
                          ConversionCounts& counts);

}  // namespace irtl::ansi
