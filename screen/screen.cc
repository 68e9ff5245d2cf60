#include "screen/screen.h"

#include <algorithm>

#include "language/display_format.h"

namespace irtl::screen {

namespace {

using display::Item;
using display::ItemKind;
using G = KeywordGroup;

constexpr uint8_t kFieldOpen = 0xAE;   // «
constexpr uint8_t kFieldClose = 0xAF;  // »
constexpr uint8_t kPauseCode = 0x07;

// Bytes that stand alone and mean something on the screen; every other command of one byte
// (format::isPlainCommand) has no glyph and is marked.
constexpr uint8_t kNothing = 0x00;  // shows nothing and moves nothing
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kClear = 0x0C;
constexpr uint8_t kCarriageReturn = 0x0D;

// The codes after 0x16 that the screen acts on.
constexpr uint8_t kBlink = 0x02;
constexpr uint8_t kUp = 0x03;
constexpr uint8_t kDown = 0x04;
constexpr uint8_t kLeft = 0x05;
constexpr uint8_t kRight = 0x06;
constexpr uint8_t kClearToEndOfLine = 0x07;

bool fixedHeight(const Screen& screen) {
  return screen.settings->rows != 0;
}
uint32_t rowLimit(const Screen& screen) {
  return fixedHeight(screen) ? screen.settings->rows : kMaxRows;
}

// Makes row `row` exist (the screen grows to it).
void growTo(Screen& screen, uint32_t row) {
  reachRow(screen, row, blankCell(screen.blankAttribute));
}

void lineFeed(Screen& screen) {
  if (screen.row + 1 < rowLimit(screen)) {
    ++screen.row;
    growTo(screen, screen.row);
  } else {
    scrollRows(screen, blankCell(screen.blankAttribute));
  }
}

Cell& cursorCell(Screen& screen) {
  return writableRow(screen, screen.row)[screen.column];
}

// A glyph at the cursor; after column 80 the cursor is at once on the next line.
void putGlyph(Screen& screen, uint8_t glyph, uint8_t style) {
  Cell& cell = cursorCell(screen);
  cell.glyph = glyph;
  cell.attribute = screen.attribute;
  cell.style = static_cast<uint8_t>(style | (cell.style & kCodeMark));
  noteDrawn(screen, screen.row);
  if (++screen.column == kColumns) {
    screen.column = 0;
    lineFeed(screen);
  }
}

// A growing screen drops to one row; every row is blank in the clear attribute.
void clearScreen(Screen& screen) {
  screen.blankAttribute = kClearAttribute;
  screen.attribute = kClearAttribute;
  screen.row = 0;
  screen.column = 0;
  clearRows(screen, fixedHeight(screen) ? screen.rows : 1, blankCell(kClearAttribute));
}

// Blanks on a background that is not black show on the row; on black, the row is no more drawn
// than an ANSI art renderer that steps over ESC [ K would draw it.
void clearToEndOfLine(Screen& screen) {
  Cell* cells = writableRow(screen, screen.row);
  std::fill(cells + screen.column, cells + kColumns, blankCell(screen.attribute));
  if (!hasBlackBackground(screen.attribute)) noteDrawn(screen, screen.row);
}

void locate(Screen& screen, uint8_t row, uint8_t column) {
  uint32_t r = std::clamp<uint32_t>(row, 1, rowLimit(screen));
  uint32_t c = std::clamp<uint32_t>(column, 1, kColumns);
  screen.row = r - 1;
  screen.column = c - 1;
  growTo(screen, screen.row);
}

void markCode(Screen& screen, const Item& item) {
  if (screen.settings->showCodes) cursorCell(screen).style |= kCodeMark;
  if (screen.codes.size() == kMaxCodes) {
    ++screen.codesDropped;
    return;
  }
  screen.codes.push_back(CodeMark{screen.row, screen.column, item.offset, item});
}

// One byte by the rules of a byte standing alone (also each byte of a repeat). False for a
// byte that is a command without a glyph.
bool applyByte(Screen& screen, uint8_t byte) {
  switch (byte) {
    case kNothing:
      return true;
    case kBackspace:
      if (screen.column > 0) --screen.column;
      return true;
    case kTab:
      screen.column = (screen.column / 8 + 1) * 8;
      if (screen.column >= kColumns) {
        screen.column = 0;
        lineFeed(screen);
      }
      return true;
    case kLineFeed:
      lineFeed(screen);
      return true;
    case kClear:
      clearScreen(screen);
      return true;
    case kCarriageReturn:
      screen.column = 0;
      return true;
    default:
      if (format::isPlainCommand(byte)) return false;
      putGlyph(screen, byte, 0);
      return true;
  }
}

void putField(Screen& screen, const Item& item) {
  const std::string& sample = screen.settings->samples[item.value];
  if (!sample.empty()) {
    for (char byte : sample) putGlyph(screen, static_cast<uint8_t>(byte), kSampleValue);
    return;
  }
  if (item.value == kPauseCode && screen.settings->pauseUnmarked) {
    markCode(screen, item);
    return;
  }
  putGlyph(screen, kFieldOpen, kFieldMarker);
  for (char byte : codeName(item)) putGlyph(screen, static_cast<uint8_t>(byte), kFieldMarker);
  putGlyph(screen, kFieldClose, kFieldMarker);
}

void applyGroup16(Screen& screen, const Item& item) {
  switch (item.value) {
    case kBlink:
      screen.attribute |= 0x80;
      return;
    case kUp:
      if (screen.row > 0) --screen.row;
      return;
    case kDown:
      if (screen.row + 1 < rowLimit(screen)) growTo(screen, ++screen.row);
      return;
    case kLeft:
      if (screen.column > 0) --screen.column;
      return;
    case kRight:
      if (screen.column + 1 < kColumns) ++screen.column;
      return;
    case kClearToEndOfLine:
      clearToEndOfLine(screen);
      return;
    case format::kLocateCode:
      locate(screen, item.bytes[2], item.bytes[3]);
      return;
    default:  // any other byte after 0x16: both are skipped
      markCode(screen, item);
      return;
  }
}

void applyKeyword(Screen& screen, const Item& item) {
  switch (item.group) {
    case G::kPlainCode:
      // The repeat lead stands alone when the file ends before its byte and count.
      if (item.value == format::kRepeatLead || !applyByte(screen, item.value)) {
        markCode(screen, item);
      }
      return;
    case G::kGroup16:
      applyGroup16(screen, item);
      return;
    case G::kGroup06:
      putField(screen, item);
      if (item.value == kPauseCode && screen.settings->stopAtPause) screen.stopped = true;
      return;
    default:
      markCode(screen, item);
      return;
  }
}

}  // namespace

void startScreen(Screen& screen, const ViewSettings& settings) {
  screen.settings = &settings;
  startRows(screen, kColumns);
  screen.row = 0;
  screen.column = 0;
  screen.attribute = kStartAttribute;
  screen.blankAttribute = kStartAttribute;
  screen.stopped = false;
  screen.codes.clear();
  screen.codesDropped = 0;
  growTo(screen, fixedHeight(screen) ? settings.rows - 1 : 0);
}

void applyItem(Screen& screen, const Item& item) {
  if (screen.stopped) return;
  switch (item.kind) {
    case ItemKind::kText:
      putGlyph(screen, item.value, 0);
      return;
    case ItemKind::kRepeat:
      for (uint8_t i = 0; i < item.count; ++i) {
        if (!applyByte(screen, item.value)) {
          markCode(screen, item);
          return;
        }
      }
      return;
    case ItemKind::kAttribute:
      screen.attribute = item.value;
      return;
    case ItemKind::kCommand:
      applyKeyword(screen, item);
      return;
    case ItemKind::kRaw:
      applyByte(screen, item.value);
      return;
  }
}

void startScreenOfRows(Screen& screen, const ViewSettings& settings, uint32_t rows) {
  ViewSettings growing;
  startScreen(screen, growing);
  screen.settings = &settings;
  growTo(screen, rows - 1);
  screen.drawnRows = rows;
}

void holdScreen(Screen& held, Screen& screen, bool again) {
  followRows(held, screen, again);
  held.settings = screen.settings;
  held.row = screen.row;
  held.column = screen.column;
  held.attribute = screen.attribute;
  held.blankAttribute = screen.blankAttribute;
  held.stopped = screen.stopped;
  held.codes.swap(screen.codes);
  held.codesDropped = screen.codesDropped;
  screen.codes.clear();
  screen.codesDropped = 0;
}

bool showsNothing(const Screen& screen, bool ice) {
  for (uint32_t row = 0; row < screen.rows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      const Cell& cell = cellAt(screen, row, column);
      if (!isBlankOnBlack(cell, ice) || cell.style != 0) return false;
    }
  }
  return true;
}

uint32_t pictureRows(const Screen& screen) {
  if (screen.settings->rows != 0) return screen.rows;
  return std::clamp<uint32_t>(screen.drawnRows, 1, screen.rows);
}

bool showsAsGlyph(uint8_t byte) {
  return byte != kNothing && !format::isCommandByte(byte);
}

std::string codeName(const Item& item) {
  if (item.kind == ItemKind::kCommand && item.keyword != nullptr) {
    return std::string(item.keyword->name, item.keyword->length);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (uint8_t i = 0; i < item.size; ++i) {
    if (i > 0) name.push_back(' ');
    name.push_back(kHex[item.bytes[i] >> 4]);
    name.push_back(kHex[item.bytes[i] & 0x0F]);
  }
  return name;
}

}  // namespace irtl::screen
