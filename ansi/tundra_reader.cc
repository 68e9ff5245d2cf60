// Tundra (TundraDraw): a byte of 24 and "TUNDRA24", then glyphs drawn at the cursor, which
// moves on and to the next row past the last column, and commands: 1 and two numbers of 4
// bytes (the highest first) put the cursor on a row and a column (from 0); 2 sets the
// foreground, 4 the background, 6 both, each followed by the glyph it draws and a colour of 4
// bytes (0, red, green, blue) for each. Every other byte is a glyph, CR and LF too. The art is
// 80 columns wide unless --columns or its SAUCE record says otherwise.
//
// The description leaves open which number is the row, and the colour before the first
// command; this reader takes them as ansilove draws Tundra art: the row first, and black on
// black.
#include <algorithm>

#include "ansi/art_palette.h"
#include "ansi/format_readers.h"

namespace irtl::ansi {

namespace {

constexpr size_t kHeaderSize = 9;
constexpr uint8_t kPlace = 1;
constexpr uint8_t kForeground = 2;
constexpr uint8_t kBackground = 4;
constexpr uint8_t kBoth = 6;

uint32_t fourBytes(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

PcColour colourOf(const uint8_t* at) {
  return pcColourOf(at[1], at[2], at[3]);
}

struct Reader {
  AnsiScreen& screen;
  ArtRead& read;
  uint8_t command = 0;  // the command whose bytes are being gathered, 0 for none
  size_t wanted = 0;
  uint8_t gathered[9] = {};
  size_t have = 0;
  PcColour foreground;
  PcColour background;

  void draw(uint8_t glyph) {
    if (background.pc >= 8) read.ice = true;
    putArtGlyph(screen, glyph, attributeOf(foreground.pc, background.pc, false),
                nearestColours(foreground, background));
  }

  void place(uint32_t row, uint32_t column) {
    if (row >= kMaxAnsiRows || column >= screen.columns) {
      countAtCell(screen, kPlacesOutside);
      row = std::min(row, kMaxAnsiRows - 1);
      column = std::min(column, screen.columns - 1);
    }
    moveArtCursor(screen, row, column);
  }

  void run() {
    switch (command) {
      case kPlace:
        place(fourBytes(gathered), fourBytes(gathered + 4));
        return;
      case kForeground:
        foreground = colourOf(gathered + 1);
        break;
      case kBackground:
        background = colourOf(gathered + 1);
        break;
      default:
        foreground = colourOf(gathered + 1);
        background = colourOf(gathered + 5);
        break;
    }
    draw(gathered[0]);
  }

  void take(uint8_t byte) {
    if (command != 0) {
      gathered[have++] = byte;
      if (have == wanted) {
        run();
        command = 0;
      }
      return;
    }
    switch (byte) {
      case kPlace:
        wanted = 8;
        break;
      case kForeground:
      case kBackground:
        wanted = 5;
        break;
      case kBoth:
        wanted = 9;
        break;
      default:
        draw(byte);
        return;
    }
    command = byte;
    have = 0;
  }
};

}  // namespace

ReadOutcome readTundraArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                          const ArtOptions& options) {
  uint8_t header[kHeaderSize];
  size_t got;
  if (!readArtBytes(bytes, 0, header, kHeaderSize, &got)) return ReadOutcome::kReadError;
  if (typeBySignature(header, got) != ArtType::kTundra) {
    read.problem = "it is no Tundra file: it does not start with 24 and TUNDRA24";
    return ReadOutcome::kFormatError;
  }
  startAnsi(screen, textArtWidth(read.sauce, options), options.left);
  screen.cellPlaces = true;
  read.widthGiven = true;
  Reader reader{screen, read, 0, 0, {}, 0, {}, {}};
  bool streamed = streamArtBytes(bytes, kHeaderSize, [&](const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) reader.take(data[i]);
  });
  if (!streamed) return ReadOutcome::kReadError;
  return ReadOutcome::kRead;
}

}  // namespace irtl::ansi
