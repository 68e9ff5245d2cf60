// The screen that an ANSI art file draws: cells of the screen library's grid, growing downward,
// changed one byte of the art at a time. Each step costs the same at every row (the rows are a
// ring, see screen/cell_rows.h).
//
// The art is `columns` wide (the cursor's range); the screen holds 80 of them (fewer when the
// art is narrower), from column `left` on: the columns a display file can show. What the
// display file will not show is counted, with the place in the file where it was first met.
//
// The art ends at 0x1A (a SAUCE record may follow it) or at the end of the file. Rows and
// columns are counted from 0 here; the escape sequences, and places in the file, from 1.
//
// The other art formats draw on the same screen: those that give every cell its place (BIN,
// XBin, ArtWorx, iCE Draw) put cells, Tundra puts glyphs at the cursor, and PCBoard is ANSI
// with macros of its own. Their places are the art's rows and columns (cellPlaces), but for
// PCBoard, whose places are lines of the file as for ANSI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ansi/art_options.h"
#include "ansi/pc_colours.h"
#include "screen/screen.h"

namespace irtl::ansi {

inline constexpr uint32_t kDefaultWidth = 80;
// The columns a display file shows, and so the most the screen holds of a row.
inline constexpr uint32_t kShownColumns = screen::kColumns;
// The screen holds at most this many rows; past the last it scrolls.
inline constexpr uint32_t kMaxAnsiRows = 65536;
inline constexpr size_t kMaxParameters = 16;
inline constexpr uint16_t kMaxParameterValue = 9999;

// How the art's bytes are read: as PC characters, or as UTF-8 mapped to them.
enum class Encoding : uint8_t { kPc, kUtf8 };

// A place in the ANSI file: the line (counting LF bytes) and the column (in bytes), from 1.
struct Place {
  uint64_t line = 1;
  uint64_t column = 1;
};

// How often something was met, and where first.
struct Tally {
  uint64_t count = 0;
  Place first;
};

// What the display file will not show, or what the reader should know, by kind.
enum TallyKind : uint8_t {
  kSkippedSequences,    // escape sequences that mean nothing here (each once)
  kControlGlyphs,       // glyphs a display file takes as commands: shown as blanks
  kCellsOutside,        // cells written outside the columns held
  kRowsScrolledOff,     // rows that scrolled off the top past the last row
  kRowsCleared,         // rows drawn before a clear screen
  kUnmappedCharacters,  // UTF-8: code points without a PC glyph, drawn as '?'
  kNotUtf8,             // UTF-8: bytes that are no UTF-8, drawn as '?'
  kWraps,               // glyphs in the last column that sent the cursor to the next row
  kRowsCutOff,          // cell art: rows past the last row held
  kRowsMacroCleared,    // PCBoard: rows drawn before a clear screen (@CLS@)
  kForeignColours,      // cells shown in the nearest PC colours to colours of the art's own
  kForeignGlyphs,       // cells whose glyph the art's own font draws otherwise than the PC font
  kCellsCutShort,       // cells the art should hold where its file has ended
  kCellsPastEnd,        // cells past the last row that the art's header gives
  kPlacesOutside,       // Tundra: cursor places past the art's columns or the last row
  kTallyKinds,
};

// Which colours of a cell are only the nearest PC colours to colours of the art's own (24-bit
// and 256-colour sequences, a palette, Tundra's colours): a cell that shows one is counted as
// kForeignColours, a blank (0x00, 0x20, 0xFF) by its background only.
enum NearestColours : uint8_t {
  kExactColours = 0,
  kNearestForeground = 1,
  kNearestBackground = 2,
};
inline uint8_t nearestColours(const PcColour& foreground, const PcColour& background) {
  return static_cast<uint8_t>((foreground.exact ? 0 : kNearestForeground) |
                              (background.exact ? 0 : kNearestBackground));
}

// The cells are the rows of the CellRows, `width` (the held columns) wide.
struct AnsiScreen : screen::CellRows {
  uint32_t columns = kDefaultWidth;  // the art's width
  uint32_t left = 0;                 // the art's column held first
  Encoding encoding = Encoding::kPc;
  uint32_t row = 0;  // the cursor, in the art's columns
  uint32_t column = 0;
  uint32_t savedRow = 0;
  uint32_t savedColumn = 0;
  // The attribute as its parts: colours in the PC numbering, 0 to 15 (8 to 15 bright).
  PcColour foreground{7, true};
  PcColour background{0, true};
  bool bright = false;  // bold: adds 8 to a foreground of 0 to 7
  bool blink = false;
  bool reverse = false;
  bool ended = false;       // 0x1A was met: what follows is no art
  bool drawn = false;       // something but blanks in 0x07 was drawn since the last clear
  bool cellPlaces = false;  // places are the art's rows and columns, not lines of the file

  uint8_t attribute = screen::kStartAttribute;  // the parts put together
  uint8_t nearest = kExactColours;              // and which of its colours are only near

  // Where the byte being read stands: its offset in the file, its line and where that line
  // starts; and the offset that a glyph's count names (its byte, or the first byte of its UTF-8
  // character, always on the line being read).
  uint64_t offset = 0;
  uint64_t line = 1;
  uint64_t lineStart = 0;
  uint64_t glyphOffset = 0;

  // The escape sequence being read, and where its ESC stood.
  uint8_t state = 0;
  uint16_t parameters[kMaxParameters] = {};
  size_t parameterCount = 0;
  bool plainParameters = true;  // digits and ';' only
  Place sequenceAt;

  // The UTF-8 character being read: its bits so far, the bytes it still needs, the least code
  // point its length may hold, and the offset of its first byte.
  uint32_t codePoint = 0;
  uint8_t bytesNeeded = 0;
  uint32_t leastCodePoint = 0;
  uint64_t characterOffset = 0;

  Tally tallies[kTallyKinds];

  // The art's lines (between LF bytes), by how wide they are, for a guess at the art's width:
  // the column the cursor would stand on if the art had no last column, the farthest column
  // (from 1) a glyph of the line being read reached, and of the lines before it, how many drew
  // a glyph and how many of those that reached past the last column reached each width up to
  // kMaxWidth.
  uint64_t lineColumn = 0;
  uint64_t lineWidth = 0;
  uint64_t linesDrawn = 0;
  uint64_t longLinesOfWidth[kMaxWidth + 1] = {};
};

// An empty screen with one row: `columns` wide (1 and more), holding the columns from `left`.
void startAnsi(AnsiScreen& screen, uint32_t columns, uint32_t left = 0,
               Encoding encoding = Encoding::kPc);
// Takes bytes of the art; returns how many it used (fewer than `size` once 0x1A has ended it).
size_t feedAnsi(AnsiScreen& screen, const uint8_t* bytes, size_t size);
// The end of the art: a UTF-8 character cut short is drawn as '?'.
void finishAnsi(AnsiScreen& screen);
inline const screen::Cell& ansiCell(const AnsiScreen& screen, uint32_t row, uint32_t column) {
  return screen::cellAt(screen, row, column);
}

// Cell art: `glyph` in `attribute` (`nearest` telling which of its colours are only near the
// art's) at the art's `row` and `column`, counted as ANSI art's glyphs are (outside the columns
// held, a glyph a display file cannot show, a colour only near); a row past the last is cut
// off. True when the screen holds the cell.
bool putArtCell(AnsiScreen& screen, uint32_t row, uint32_t column, uint8_t glyph, uint8_t attribute,
                uint8_t nearest = kExactColours);
// Cursor art: `glyph` in `attribute` at the cursor, which moves on, to the next row past the
// last column. True when the screen holds the cell.
bool putArtGlyph(AnsiScreen& screen, uint8_t glyph, uint8_t attribute,
                 uint8_t nearest = kExactColours);
// Moves the cursor of cursor art, reaching its row.
void moveArtCursor(AnsiScreen& screen, uint32_t row, uint32_t column);
// Counts `kind` at the cell the cursor (or the last cell put) stands on.
void countAtCell(AnsiScreen& screen, TallyKind kind, uint64_t times = 1);

// PCBoard's macros between the bytes that feedAnsi takes. True when no escape sequence is
// being read (so that a byte would be drawn, or start one).
bool readsPlainBytes(const AnsiScreen& screen);
// The attribute from now on, as PC colours give it (bit 7 blinking, or a bright background).
void setPcAttribute(AnsiScreen& screen, uint8_t attribute);
// Clears the screen as ESC [ 2 J does, rows drawn before counted as `kind` at the byte next
// read.
void clearArt(AnsiScreen& screen, TallyKind kind);
// The cursor to the art's `column` (from 0) on its row.
void moveToColumn(AnsiScreen& screen, uint32_t column);
// Steps over `count` bytes of the file that are no LF and draw nothing.
void skipArtBytes(AnsiScreen& screen, size_t count);

}  // namespace irtl::ansi
