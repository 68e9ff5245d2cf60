#include "ansi/ansi_screen.h"

#include <algorithm>
#include <iterator>

#include "ansi/pc_colours.h"
#include "ansi/shown_glyph.h"
#include "screen/cp437.h"

namespace irtl::ansi {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kEndOfArt = 0x1A;

// Where the reading of escape sequences stands.
enum State : uint8_t { kPlain, kAfterEscape, kInSequence };

// Which glyphs a display file cannot show, looked up once for every glyph the art puts.
struct HiddenGlyphs {
  bool hidden[256];
  HiddenGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
      hidden[byte] = shownGlyph(static_cast<uint8_t>(byte)) != byte;
    }
  }
};
const HiddenGlyphs kHiddenGlyphs;

// A glyph that shows its background alone.
bool isBlankGlyph(uint8_t glyph) {
  return glyph == 0x00 || glyph == ' ' || glyph == 0xFF;
}

void count(Tally& tally, const Place& place, uint64_t times = 1) {
  if (tally.count == 0) tally.first = place;
  tally.count += times;
}

// The place of the byte at `offset` on the line being read; of cell art, the cursor's cell.
Place placeOf(const AnsiScreen& screen, uint64_t offset) {
  if (screen.cellPlaces) return {screen.row + uint64_t{1}, screen.column + uint64_t{1}};
  return {screen.line, offset - screen.lineStart + 1};
}

void countAt(AnsiScreen& screen, TallyKind kind, uint64_t times = 1) {
  count(screen.tallies[kind], placeOf(screen, screen.glyphOffset), times);
}

// The attribute from its parts, after they have changed.
void composeAttribute(AnsiScreen& screen) {
  PcColour foreground = screen.reverse ? screen.background : screen.foreground;
  PcColour background = screen.reverse ? screen.foreground : screen.background;
  if (screen.bright && foreground.pc < 8) foreground.pc = static_cast<uint8_t>(foreground.pc + 8);
  // A bright background is bit 7, as blinking is: what iCE colours show as bright.
  bool bit7 = screen.blink || background.pc >= 8;
  screen.attribute =
      static_cast<uint8_t>(foreground.pc | (background.pc & 0x07) << 4 | (bit7 ? 0x80 : 0));
  screen.nearest = nearestColours(foreground, background);
}

void skipSequence(AnsiScreen& screen) {
  count(screen.tallies[kSkippedSequences], screen.sequenceAt);
}

void reachRow(AnsiScreen& screen, uint32_t row) {
  screen::reachRow(screen, row, screen::blankCell(screen::kStartAttribute));
}

void lineFeed(AnsiScreen& screen) {
  if (screen.row + 1 < kMaxAnsiRows) {
    reachRow(screen, ++screen.row);
    return;
  }
  countAt(screen, kRowsScrolledOff);
  screen::scrollRows(screen, screen::blankCell(screen::kStartAttribute));
}

// The held column of the art's `column`, or false when the screen does not hold it (a column
// left of the first held wraps round to a large number).
bool heldColumn(const AnsiScreen& screen, uint32_t column, uint32_t* held) {
  *held = column - screen.left;
  return *held < screen.width;
}

// The glyph in the cursor's cell; true when the screen holds that cell.
bool placeGlyph(AnsiScreen& screen, uint8_t glyph) {
  uint8_t attribute = screen.attribute;
  screen::noteDrawn(screen, screen.row);
  uint32_t held;
  if (heldColumn(screen, screen.column, &held)) [[likely]] {
    screen::Cell& cell = screen::writableRow(screen, screen.row)[held];
    cell.glyph = glyph;
    cell.attribute = attribute;
    if (kHiddenGlyphs.hidden[glyph]) countAt(screen, kControlGlyphs);
    if (screen.nearest != kExactColours &&
        ((screen.nearest & kNearestBackground) != 0 || !isBlankGlyph(glyph))) {
      countAt(screen, kForeignColours);
    }
    if (!screen::isStartBlank(cell)) screen.drawn = true;
    return true;
  }
  if (!screen::isStartBlank(screen::Cell{glyph, attribute})) countAt(screen, kCellsOutside);
  return false;
}

// An LF ends the line being read.
void endLine(AnsiScreen& screen) {
  if (screen.lineWidth > 0) ++screen.linesDrawn;
  if (screen.lineWidth > screen.columns && screen.lineWidth <= kMaxWidth) {
    ++screen.longLinesOfWidth[screen.lineWidth];
  }
  screen.lineColumn = screen.lineWidth = 0;
}

// The glyph at the cursor, which moves on; true when the screen holds its cell.
bool putGlyph(AnsiScreen& screen, uint8_t glyph) {
  bool held = placeGlyph(screen, glyph);
  screen.lineWidth = std::max(screen.lineWidth, ++screen.lineColumn);
  if (++screen.column == screen.columns) {
    countAt(screen, kWraps);
    screen.column = 0;
    lineFeed(screen);
  }
  return held;
}

uint32_t parameter(const AnsiScreen& screen, size_t index, uint32_t fallback) {
  if (index >= screen.parameterCount || screen.parameters[index] == 0) return fallback;
  return screen.parameters[index];
}

// One value of "ESC [ ... m" that stands alone; false for a value that means nothing here.
bool setGraphic(AnsiScreen& screen, uint16_t value) {
  if (value >= 30 && value <= 37) {
    screen.foreground = pcColourOfIndex(static_cast<uint8_t>(value - 30));
    return true;
  }
  if (value >= 40 && value <= 47) {
    screen.background = pcColourOfIndex(static_cast<uint8_t>(value - 40));
    return true;
  }
  if (value >= 90 && value <= 97) {
    screen.foreground = pcColourOfIndex(static_cast<uint8_t>(value - 90 + 8));
    return true;
  }
  if (value >= 100 && value <= 107) {
    screen.background = pcColourOfIndex(static_cast<uint8_t>(value - 100 + 8));
    return true;
  }
  switch (value) {
    case 0:
      screen.foreground = {7, true};
      screen.background = {0, true};
      screen.bright = screen.blink = screen.reverse = false;
      return true;
    case 1:
    case 22:
      screen.bright = value == 1;
      return true;
    case 5:
    case 25:
      screen.blink = value == 5;
      return true;
    case 7:
    case 27:
      screen.reverse = value == 7;
      return true;
    case 39:
      screen.foreground = {7, true};
      return true;
    case 49:
      screen.background = {0, true};
      return true;
    default:
      return false;
  }
}

bool isByte(uint16_t value) {
  return value <= 0xFF;
}

// The colour that the values from `at` on give after 38 or 48: "5;n" (a 256-colour index) or
// "2;r;g;b" (24 bits). Returns how many values it took, 0 when they make neither form.
size_t extendedColour(const AnsiScreen& screen, size_t at, PcColour* colour) {
  const uint16_t* p = screen.parameters + at;
  size_t left = screen.parameterCount - std::min(at, screen.parameterCount);
  if (left >= 2 && p[0] == 5 && isByte(p[1])) {
    *colour = pcColourOfIndex(static_cast<uint8_t>(p[1]));
    return 2;
  }
  if (left >= 4 && p[0] == 2 && isByte(p[1]) && isByte(p[2]) && isByte(p[3])) {
    *colour = pcColourOf(static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[2]),
                         static_cast<uint8_t>(p[3]));
    return 4;
  }
  return 0;
}

// The values are read as a list: 38 and 48 take the values of their form with them. The values
// that mean something are all taken, up to a 38 or 48 whose form is wrong, which ends the
// sequence's effect; the sequence counts once as skipped when any value means nothing.
void setGraphics(AnsiScreen& screen) {
  if (screen.parameterCount == 0) {  // "ESC [ m" is a reset
    setGraphic(screen, 0);
    composeAttribute(screen);
    return;
  }
  bool understood = true;
  for (size_t i = 0; i < screen.parameterCount;) {
    uint16_t value = screen.parameters[i++];
    if (value == 38 || value == 48) {
      PcColour colour;
      size_t taken = extendedColour(screen, i, &colour);
      if (taken == 0) {
        understood = false;
        break;
      }
      (value == 38 ? screen.foreground : screen.background) = colour;
      i += taken;
      continue;
    }
    understood = setGraphic(screen, value) && understood;
  }
  composeAttribute(screen);
  if (!understood) skipSequence(screen);
}

// "ESC [ 0 ; r ; g ; b t" sets the background, "ESC [ 1 ; r ; g ; b t" the foreground, to a
// 24-bit colour.
void setTrueColour(AnsiScreen& screen) {
  const uint16_t* p = screen.parameters;
  if (screen.parameterCount != 4 || p[0] > 1 || !isByte(p[1]) || !isByte(p[2]) || !isByte(p[3])) {
    skipSequence(screen);
    return;
  }
  PcColour colour = pcColourOf(static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[2]),
                               static_cast<uint8_t>(p[3]));
  (p[0] == 1 ? screen.foreground : screen.background) = colour;
  composeAttribute(screen);
}

// The screen drops to one row, blank; what was drawn before is counted as dropped, as `kind`
// at `at`.
void clearScreen(AnsiScreen& screen, TallyKind kind, const Place& at) {
  if (screen.drawn) count(screen.tallies[kind], at, screen.rows);
  screen.drawn = false;
  screen.row = screen.column = 0;
  screen.lineColumn = 0;
  screen::clearRows(screen, 1, screen::blankCell(screen::kStartAttribute));
}

void clearToEndOfLine(AnsiScreen& screen) {
  uint8_t attribute = screen.attribute;
  uint32_t from = std::clamp(screen.column, screen.left, screen.left + screen.width);
  uint32_t to = std::clamp(screen.columns, screen.left, screen.left + screen.width);
  if (from < to) {
    screen::Cell* cells = screen::writableRow(screen, screen.row);
    std::fill(cells + (from - screen.left), cells + (to - screen.left),
              screen::blankCell(attribute));
    if (attribute != screen::kStartAttribute) screen.drawn = true;
    if ((screen.nearest & kNearestBackground) != 0) {
      count(screen.tallies[kForeignColours], screen.sequenceAt, to - from);
    }
  }
  if (!screen::hasBlackBackground(attribute)) screen::noteDrawn(screen, screen.row);
  uint32_t outside = screen.columns - screen.column - (to - from);
  if (outside > 0 && attribute != screen::kStartAttribute) {
    count(screen.tallies[kCellsOutside], screen.sequenceAt, outside);
  }
}

void endSequence(AnsiScreen& screen, uint8_t final) {
  screen.state = kPlain;
  if (!screen.plainParameters) {
    skipSequence(screen);
    return;
  }
  uint32_t count = parameter(screen, 0, 1);
  switch (final) {
    case 'A':
      screen.row -= std::min(screen.row, count);
      return;
    case 'B':
      screen.row = std::min(screen.row + count, kMaxAnsiRows - 1);
      reachRow(screen, screen.row);
      return;
    case 'C':
      screen.column = std::min(screen.column + count, screen.columns - 1);
      screen.lineColumn += count;
      return;
    case 'D':
      screen.column -= std::min(screen.column, count);
      screen.lineColumn -= std::min<uint64_t>(screen.lineColumn, count);
      return;
    case 'H':
    case 'f':
      screen.row = std::min(parameter(screen, 0, 1), kMaxAnsiRows) - 1;
      screen.column = std::min(parameter(screen, 1, 1), screen.columns) - 1;
      screen.lineColumn = screen.column;
      reachRow(screen, screen.row);
      return;
    case 's':
      screen.savedRow = screen.row;
      screen.savedColumn = screen.column;
      return;
    case 'u':
      screen.row = screen.savedRow;
      screen.column = screen.savedColumn;
      screen.lineColumn = screen.column;
      reachRow(screen, screen.row);
      return;
    case 'J':
      if (screen.parameterCount == 1 && screen.parameters[0] == 2) {
        clearScreen(screen, kRowsCleared, screen.sequenceAt);
      } else {
        skipSequence(screen);
      }
      return;
    case 'K':
      if (screen.parameterCount == 0 || (screen.parameterCount == 1 && screen.parameters[0] == 0)) {
        clearToEndOfLine(screen);
      } else {
        skipSequence(screen);
      }
      return;
    case 'm':
      setGraphics(screen);
      return;
    case 't':
      setTrueColour(screen);
      return;
    default:
      skipSequence(screen);
      return;
  }
}

void startSequence(AnsiScreen& screen) {
  screen.state = kInSequence;
  std::fill(std::begin(screen.parameters), std::end(screen.parameters), uint16_t{0});
  screen.parameterCount = 0;
  screen.plainParameters = true;
}

// A byte inside "ESC [": parameters, then a final byte of 0x40 to 0x7E. Any other byte cuts
// the sequence short; it is then taken as plain art. True when the byte was used.
bool sequenceByte(AnsiScreen& screen, uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (screen.parameterCount == 0) screen.parameterCount = 1;
    if (screen.parameterCount <= kMaxParameters) {
      uint16_t& value = screen.parameters[screen.parameterCount - 1];
      value =
          static_cast<uint16_t>(std::min<uint32_t>(value * 10u + (byte - '0'), kMaxParameterValue));
    }
    return true;
  }
  if (byte == ';') {
    if (screen.parameterCount == 0) screen.parameterCount = 1;
    if (screen.parameterCount < kMaxParameters) {
      screen.parameters[screen.parameterCount++] = 0;
    } else {
      screen.plainParameters = false;
    }
    return true;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    screen.plainParameters = false;
    return true;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    endSequence(screen, byte);
    return true;
  }
  screen.state = kPlain;
  skipSequence(screen);
  return false;
}

void plainByte(AnsiScreen& screen, uint8_t byte) {
  switch (byte) {
    case '\r':
      screen.column = 0;
      screen.lineColumn = 0;
      return;
    case '\n':
      screen.column = 0;
      endLine(screen);
      lineFeed(screen);
      return;
    case '\t':
      screen.column = std::min((screen.column / 8 + 1) * 8, screen.columns - 1);
      screen.lineColumn = (screen.lineColumn / 8 + 1) * 8;
      return;
    case kEscape:
      screen.state = kAfterEscape;
      screen.sequenceAt = placeOf(screen, screen.offset);
      return;
    default:
      putGlyph(screen, byte);
      return;
  }
}

// One byte of the art read as a PC character (or an ASCII byte of UTF-8 art).
void takeByte(AnsiScreen& screen, uint8_t byte) {
  switch (screen.state) {
    case kAfterEscape:
      screen.state = kPlain;
      // An escape without "[" means nothing here: it and the byte after it are skipped, but
      // 0x1A still ends the art.
      if (byte == '[') {
        startSequence(screen);
      } else {
        skipSequence(screen);
        if (byte == kEndOfArt) screen.ended = true;
      }
      return;
    case kInSequence:
      if (sequenceByte(screen, byte)) return;
      break;
    default:
      break;
  }
  if (byte == kEndOfArt) {
    screen.ended = true;
    return;
  }
  plainByte(screen, byte);
}

// A glyph that UTF-8 art gives, from where its character stood: it cuts a sequence short as a
// byte of 0x80 or more does (after a lone ESC both are skipped).
void takeGlyph(AnsiScreen& screen, uint8_t glyph, uint64_t offset) {
  screen.glyphOffset = offset;
  if (screen.state != kPlain) {
    bool afterEscape = screen.state == kAfterEscape;
    screen.state = kPlain;
    skipSequence(screen);
    if (afterEscape) return;
  }
  putGlyph(screen, glyph);
}

// What is no UTF-8 shows as '?'.
void notUtf8(AnsiScreen& screen, uint64_t offset) {
  count(screen.tallies[kNotUtf8], placeOf(screen, offset));
  takeGlyph(screen, '?', offset);
}

void takeCharacter(AnsiScreen& screen) {
  uint32_t point = screen.codePoint;
  uint64_t at = screen.characterOffset;
  if (point < screen.leastCodePoint || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
    notUtf8(screen, at);
    return;
  }
  // A byte order mark at the start of the file is no character of the art.
  if (point == 0xFEFF && at == 0) return;
  uint8_t glyph;
  if (!screen::pcGlyphFor(point, &glyph)) {
    count(screen.tallies[kUnmappedCharacters], placeOf(screen, at));
    glyph = '?';
  }
  takeGlyph(screen, glyph, at);
}

// One byte of UTF-8 art: ASCII as it is, the bytes of a longer character gathered.
void takeUtf8Byte(AnsiScreen& screen, uint8_t byte) {
  if (screen.bytesNeeded > 0) {
    if ((byte & 0xC0) == 0x80) {
      screen.codePoint = screen.codePoint << 6 | (byte & 0x3F);
      if (--screen.bytesNeeded == 0) takeCharacter(screen);
      return;
    }
    // The character is cut short; the byte starts afresh.
    screen.bytesNeeded = 0;
    notUtf8(screen, screen.characterOffset);
    screen.glyphOffset = screen.offset;
  }
  if (byte < 0x80) {
    takeByte(screen, byte);
    return;
  }
  screen.characterOffset = screen.offset;
  if (byte >= 0xC2 && byte <= 0xDF) {
    screen.bytesNeeded = 1;
    screen.codePoint = byte & 0x1F;
    screen.leastCodePoint = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    screen.bytesNeeded = 2;
    screen.codePoint = byte & 0x0F;
    screen.leastCodePoint = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    screen.bytesNeeded = 3;
    screen.codePoint = byte & 0x07;
    screen.leastCodePoint = 0x10000;
  } else {
    notUtf8(screen, screen.offset);
  }
}

}  // namespace

void startAnsi(AnsiScreen& screen, uint32_t columns, uint32_t left, Encoding encoding) {
  screen = AnsiScreen{};
  screen.columns = std::max<uint32_t>(columns, 1);
  screen.left = left;
  screen.encoding = encoding;
  screen::startRows(screen, std::min(screen.columns, kShownColumns));
  reachRow(screen, 0);
}

size_t feedAnsi(AnsiScreen& screen, const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (screen.ended) return i;
    uint8_t byte = bytes[i];
    screen.glyphOffset = screen.offset;
    if (screen.encoding == Encoding::kUtf8) {
      takeUtf8Byte(screen, byte);
    } else {
      takeByte(screen, byte);
    }
    // The line advances after its LF, which stands on it.
    if (byte == '\n') {
      ++screen.line;
      screen.lineStart = screen.offset + 1;
    }
    ++screen.offset;
  }
  return size;
}

void finishAnsi(AnsiScreen& screen) {
  if (screen.bytesNeeded == 0) return;
  screen.bytesNeeded = 0;
  notUtf8(screen, screen.characterOffset);
}

bool putArtCell(AnsiScreen& screen, uint32_t row, uint32_t column, uint8_t glyph, uint8_t attribute,
                uint8_t nearest) {
  screen.row = row;
  screen.column = column;
  if (row >= kMaxAnsiRows) {
    if (!screen::isStartBlank(screen::Cell{glyph, attribute})) countAt(screen, kRowsCutOff);
    return false;
  }
  reachRow(screen, row);
  screen.attribute = attribute;
  screen.nearest = nearest;
  return placeGlyph(screen, glyph);
}

bool putArtGlyph(AnsiScreen& screen, uint8_t glyph, uint8_t attribute, uint8_t nearest) {
  screen.attribute = attribute;
  screen.nearest = nearest;
  return putGlyph(screen, glyph);
}

void moveArtCursor(AnsiScreen& screen, uint32_t row, uint32_t column) {
  screen.row = row;
  screen.column = column;
  screen.lineColumn = column;
  reachRow(screen, row);
}

void countAtCell(AnsiScreen& screen, TallyKind kind, uint64_t times) {
  countAt(screen, kind, times);
}

bool readsPlainBytes(const AnsiScreen& screen) {
  return screen.state == kPlain && screen.bytesNeeded == 0;
}

void setPcAttribute(AnsiScreen& screen, uint8_t attribute) {
  screen.foreground = {static_cast<uint8_t>(attribute & 0x0F), true};
  screen.background = {static_cast<uint8_t>((attribute >> 4) & 0x07), true};
  screen.blink = (attribute & 0x80) != 0;
  screen.bright = screen.reverse = false;
  composeAttribute(screen);
}

void clearArt(AnsiScreen& screen, TallyKind kind) {
  clearScreen(screen, kind, placeOf(screen, screen.offset));
}

void moveToColumn(AnsiScreen& screen, uint32_t column) {
  screen.column = std::min(column, screen.columns - 1);
  screen.lineColumn = screen.column;
}

void skipArtBytes(AnsiScreen& screen, size_t count) {
  screen.offset += count;
}

}  // namespace irtl::ansi
