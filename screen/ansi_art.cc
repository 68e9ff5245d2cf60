#include "screen/ansi_art.h"

#include <algorithm>
#include <string>

#include "screen/cp437.h"
#include "screen/palette.h"
#include "screen/sauce_record.h"

namespace irtl::screen {

namespace {

constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBit7 = 0x80;
constexpr size_t kFewestStepped = 4;

// Counts what goes through, for the record's size of the art.
class CountingSink final : public TextSink {
 public:
  explicit CountingSink(TextSink& out) : out_(out) {}
  void put(std::string_view text) override {
    size_ += text.size();
    out_.put(text);
  }
  uint64_t size() const { return size_; }

 private:
  TextSink& out_;
  uint64_t size_ = 0;
};

void putParameter(std::string& sgr, uint32_t value) {
  if (sgr.size() > 2) sgr.push_back(';');
  sgr.append(std::to_string(value));
}

struct Writer {
  const AnsiArtSettings& settings;
  AnsiArtCounts& counts;
  std::string line;
  uint8_t attribute = kStartAttribute;

  void setAttribute(uint8_t to) {
    if (to != attribute) line.append(attributeChange(attribute, to));
    attribute = to;
  }
  void putCell(const Cell& cell) {
    setAttribute(cell.attribute);
    if (settings.utf8) {
      appendGlyph(line, cell.glyph);
    } else if (hiddenInAnsiArt(cell.glyph)) {
      ++counts.hiddenGlyphs;
      line.push_back(' ');
    } else {
      line.push_back(static_cast<char>(cell.glyph));
    }
  }
  // Cells [from, end) of `row`.
  void putCells(const Screen& screen, uint32_t row, uint32_t from, uint32_t end) {
    for (uint32_t column = from; column < end;) {
      uint32_t run = column;
      while (run < end && isStartBlank(cellAt(screen, row, run))) ++run;
      if (run - column >= kFewestStepped) {
        line.append("\x1b[").append(std::to_string(run - column)).push_back('C');
        column = run;
        continue;
      }
      putCell(cellAt(screen, row, column));
      ++column;
    }
  }
};

}  // namespace

std::string attributeChange(uint8_t from, uint8_t to) {
  std::string sgr = "\x1b[";
  bool reset = ((from & kBright) && !(to & kBright)) || ((from & kBit7) && !(to & kBit7));
  if (reset) {
    putParameter(sgr, 0);
    from = kStartAttribute;
  }
  if ((to & kBright) && !(from & kBright)) putParameter(sgr, 1);
  if ((to & kBit7) && !(from & kBit7)) putParameter(sgr, 5);
  if ((to & 0x07) != (from & 0x07)) putParameter(sgr, 30u + kAnsiColourOrder[to & 0x07]);
  if ((to & 0x70) != (from & 0x70)) putParameter(sgr, 40u + kAnsiColourOrder[(to >> 4) & 0x07]);
  sgr.push_back('m');
  return sgr;
}

bool hiddenInAnsiArt(uint8_t glyph) {
  return glyph == '\t' || glyph == '\n' || glyph == '\r' || glyph == 0x1A || glyph == 0x1B;
}

void renderAnsiArt(TextSink& out, const Screen& screen, const AnsiArtSettings& settings,
                   AnsiArtCounts& counts) {
  CountingSink art(out);
  Writer writer{settings, counts, "\x1b[0m"};
  uint32_t rows = pictureRows(screen);
  for (uint32_t row = 0; row < rows; ++row) {
    bool last = row + 1 == rows;
    uint32_t end = kColumns;
    while (end > 0 && isStartBlank(cellAt(screen, row, end - 1))) --end;
    if (settings.utf8) {
      writer.putCells(screen, row, 0, end);
      writer.line.append("\x1b[0m\r\n");
      writer.attribute = kStartAttribute;
    } else if (!last) {
      writer.putCells(screen, row, 0, end);
      if (end < kColumns) writer.line.append("\r\n");
    } else {
      // The first cell is written whatever it holds: the row is then the art's.
      writer.putCell(cellAt(screen, row, 0));
      if (end == kColumns && cellAt(screen, row, end - 1).glyph == ' ') {
        writer.putCells(screen, row, 1, end - 1);
        writer.setAttribute(cellAt(screen, row, end - 1).attribute);
        writer.line.append("\x1b[K");
      } else {
        writer.putCells(screen, row, 1, end);
      }
    }
    art.put(writer.line);
    writer.line.clear();
  }
  if (settings.utf8) return;
  art.put("\x1b[0m");
  SauceRecord record = settings.sauce;
  record.artSize = static_cast<uint32_t>(std::min<uint64_t>(art.size(), UINT32_MAX));
  record.height = static_cast<uint16_t>(std::min<uint32_t>(rows, UINT16_MAX));
  out.put("\x1a");
  out.put(sauceComments(record));
  out.put(sauceRecord(record));
}

}  // namespace irtl::screen
