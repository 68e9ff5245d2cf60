// The screen a caller sees: 80 columns of cells, a cursor and the current attribute, changed
// one decoded item of a display file at a time.
//
// Rows are counted from 0 here; the display file counts them from 1 (locate). Without a fixed
// height the screen grows downward as the cursor reaches new rows (up to kMaxRows, after which
// it scrolls); with one it has that many rows from the start and scrolls at the last. Each step
// costs the same at every row (see cell_rows.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/item.h"
#include "screen/cell_rows.h"

namespace irtl::screen {

inline constexpr uint32_t kColumns = 80;
inline constexpr uint32_t kMaxRows = 65536;
inline constexpr uint8_t kClearAttribute = 0x03;
// The legend keeps this many codes; later ones are only counted.
inline constexpr size_t kMaxCodes = 4096;

// A command without a glyph: where the cursor stood when it came, and its bytes.
struct CodeMark {
  uint32_t row = 0;
  uint32_t column = 0;
  uint64_t offset = 0;
  display::Item item;
};

struct ViewSettings {
  uint32_t rows = 0;         // 0: the screen grows with the file
  bool showCodes = false;    // mark the cells where commands without a glyph stand
  bool stopAtPause = false;  // each pause stops the screen until resumeScreen
  // A pause without a sample value shows nothing (the caller sees no word there): it is a
  // command without a glyph. Otherwise it shows its marker, as every field does.
  bool pauseUnmarked = false;
  // Sample values of the fields, by their code (the byte after 0x06); empty: show the marker.
  std::array<std::string, 256> samples;
};

// The cells are the rows of the CellRows, kColumns wide.
struct Screen : CellRows {
  const ViewSettings* settings = nullptr;
  uint32_t row = 0;  // the cursor
  uint32_t column = 0;
  uint8_t attribute = kStartAttribute;
  uint8_t blankAttribute = kStartAttribute;  // of the rows that are added or scrolled in
  bool stopped = false;                      // a pause was met with stopAtPause
  std::vector<CodeMark> codes;
  uint64_t codesDropped = 0;
};

void startScreen(Screen& screen, const ViewSettings& settings);
// Applies one item of the display file; nothing changes once the screen has stopped.
void applyItem(Screen& screen, const display::Item& item);
// Goes on after a pause that stopped the screen.
inline void resumeScreen(Screen& screen) {
  screen.stopped = false;
}

// Makes `held` the screen as it stands, to be shown later while the screen goes on: the codes
// listed so far go to `held`, and the screen lists anew. With `again`, `held` was last made so
// from this screen, and only the rows written since are copied (followRows).
void holdScreen(Screen& held, Screen& screen, bool again);

// True when no cell shows anything: each a blank glyph on black, without a mark.
bool showsNothing(const Screen& screen, bool ice);

// The rows that a picture of the screen shows (PNG, web page, ANSI art): down to the last row a
// character was written on since the last clear, one at least, as ANSI art renderers end their
// pictures; the rows that line ends and cursor moves reached below it are left out. A screen
// of a fixed height shows all of its rows.
uint32_t pictureRows(const Screen& screen);

// A screen of exactly `rows` blank rows (1 and more), for the caller to fill (writableRow); its
// pictures show every row unless the caller sets drawnRows.
void startScreenOfRows(Screen& screen, const ViewSettings& settings, uint32_t rows);

// Whether a display file that holds `byte` in its text shows the byte's glyph: not for a command
// or the start of one (format::isCommandByte), nor for 0x00, which shows nothing. A "%" shows as
// itself unless one of its group's codes follows it.
bool showsAsGlyph(uint8_t byte);

// The name a command goes by: its keyword, or its bytes in hexadecimal ("0F 41").
std::string codeName(const display::Item& item);

}  // namespace irtl::screen
