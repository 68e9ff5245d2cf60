#include "ansi/ansi_screen.h"

#include <algorithm>
#include <iterator>

namespace irtl::ansi {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kEndOfArt = 0x1A;

// Where the reading of escape sequences stands.
enum State : uint8_t { kPlain, kAfterEscape, kInSequence };

// The eight colours of the sequences (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colour numbers.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

screen::Cell blankCell(uint8_t attribute) {
  screen::Cell cell;
  cell.attribute = attribute;
  return cell;
}

void reachRow(AnsiScreen& screen, uint32_t row) {
  screen::reachRow(screen, row, blankCell(screen::kStartAttribute));
}

void lineFeed(AnsiScreen& screen) {
  if (screen.row + 1 < kMaxAnsiRows) {
    reachRow(screen, ++screen.row);
    return;
  }
  screen::scrollRows(screen, blankCell(screen::kStartAttribute));
}

void putGlyph(AnsiScreen& screen, uint8_t glyph) {
  screen::Cell& cell = screen::writableRow(screen, screen.row)[screen.column];
  cell.glyph = glyph;
  cell.attribute = currentAttribute(screen);
  if (++screen.column == screen.width) {
    screen.column = 0;
    lineFeed(screen);
  }
}

uint32_t parameter(const AnsiScreen& screen, size_t index, uint32_t fallback) {
  if (index >= screen.parameterCount || screen.parameters[index] == 0) return fallback;
  return screen.parameters[index];
}

// One value of "ESC [ ... m"; false for a value that means nothing here.
bool setGraphic(AnsiScreen& screen, uint16_t value) {
  if (value >= 30 && value <= 37) {
    screen.foreground = kPcColour[value - 30];
    return true;
  }
  if (value >= 40 && value <= 47) {
    screen.background = kPcColour[value - 40];
    return true;
  }
  switch (value) {
    case 0:
      screen.foreground = 7;
      screen.background = 0;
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
      screen.foreground = 7;
      return true;
    case 49:
      screen.background = 0;
      return true;
    default:
      return false;
  }
}

// The values that mean something are all taken; the sequence counts once as skipped when any
// value means nothing.
void setGraphics(AnsiScreen& screen) {
  if (screen.parameterCount == 0) {  // "ESC [ m" is a reset
    setGraphic(screen, 0);
    return;
  }
  bool understood = true;
  for (size_t i = 0; i < screen.parameterCount; ++i) {
    understood = setGraphic(screen, screen.parameters[i]) && understood;
  }
  if (!understood) ++screen.skipped.sequences;
}

// The screen drops to one row, blank.
void clearScreen(AnsiScreen& screen) {
  screen.row = screen.column = 0;
  screen::clearRows(screen, 1, blankCell(screen::kStartAttribute));
}

void clearToEndOfLine(AnsiScreen& screen) {
  screen::Cell* cells = screen::writableRow(screen, screen.row);
  std::fill(cells + screen.column, cells + screen.width, blankCell(currentAttribute(screen)));
}

void endSequence(AnsiScreen& screen, uint8_t final) {
  screen.state = kPlain;
  if (!screen.plainParameters) {
    ++screen.skipped.sequences;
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
      screen.column = std::min(screen.column + count, screen.width - 1);
      return;
    case 'D':
      screen.column -= std::min(screen.column, count);
      return;
    case 'H':
    case 'f':
      screen.row = std::min(parameter(screen, 0, 1), kMaxAnsiRows) - 1;
      screen.column = std::min(parameter(screen, 1, 1), screen.width) - 1;
      reachRow(screen, screen.row);
      return;
    case 's':
      screen.savedRow = screen.row;
      screen.savedColumn = screen.column;
      return;
    case 'u':
      screen.row = screen.savedRow;
      screen.column = screen.savedColumn;
      reachRow(screen, screen.row);
      return;
    case 'J':
      if (screen.parameterCount == 1 && screen.parameters[0] == 2) {
        clearScreen(screen);
      } else {
        ++screen.skipped.sequences;
      }
      return;
    case 'K':
      if (screen.parameterCount == 0 || (screen.parameterCount == 1 && screen.parameters[0] == 0)) {
        clearToEndOfLine(screen);
      } else {
        ++screen.skipped.sequences;
      }
      return;
    case 'm':
      setGraphics(screen);
      return;
    default:
      ++screen.skipped.sequences;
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
  ++screen.skipped.sequences;
  return false;
}

void plainByte(AnsiScreen& screen, uint8_t byte) {
  switch (byte) {
    case '\r':
      screen.column = 0;
      return;
    case '\n':
      screen.column = 0;
      lineFeed(screen);
      return;
    case '\t':
      screen.column = std::min((screen.column / 8 + 1) * 8, screen.width - 1);
      return;
    case kEscape:
      screen.state = kAfterEscape;
      return;
    default:
      putGlyph(screen, byte);
      return;
  }
}

}  // namespace

void startAnsi(AnsiScreen& screen, uint32_t width) {
  screen = AnsiScreen{};
  screen::startRows(screen, std::max<uint32_t>(width, 1));
  reachRow(screen, 0);
}

uint8_t currentAttribute(const AnsiScreen& screen) {
  uint8_t foreground = screen.reverse ? screen.background : screen.foreground;
  uint8_t background = screen.reverse ? screen.foreground : screen.background;
  return static_cast<uint8_t>(foreground | (screen.bright ? 0x08 : 0) | background << 4 |
                              (screen.blink ? 0x80 : 0));
}

size_t feedAnsi(AnsiScreen& screen, const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    uint8_t byte = bytes[i];
    if (screen.ended) return i;
    switch (screen.state) {
      case kAfterEscape:
        if (byte == '[') {
          startSequence(screen);
        } else if (byte == kEndOfArt) {
          screen.state = kPlain;
          ++screen.skipped.sequences;
          screen.ended = true;
          return i + 1;
        } else {
          // An escape without "[" means nothing here: it and the byte after it are skipped.
          screen.state = kPlain;
          ++screen.skipped.sequences;
        }
        continue;
      case kInSequence:
        if (sequenceByte(screen, byte)) continue;
        break;
      default:
        break;
    }
    if (byte == kEndOfArt) {
      screen.ended = true;
      return i + 1;
    }
    plainByte(screen, byte);
  }
  return size;
}

}  // namespace irtl::ansi
