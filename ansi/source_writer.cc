#include "ansi/source_writer.h"

#include <algorithm>

#include "language/display_format.h"

namespace irtl::ansi {

namespace {

constexpr std::string_view kColourNames[16] = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "gray",         "darkgray", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white",
};

// [right] costs two bytes of the display file a cell; two colour changes cost six to eight.
constexpr uint32_t kMostCellsToStepOver = 3;

bool isBlank(const screen::Cell& cell) {
  return cell.glyph == ' ' && cell.attribute == screen::kStartAttribute;
}

void putColour(uint8_t attribute, std::string& out) {
  out.push_back('[');
  out.append(kColourNames[attribute & 0x0F]);
  if (attribute >> 4 != 0) {
    out.append(" on ");
    out.append(kColourNames[attribute >> 4]);
  }
  out.push_back(']');
}

void putGlyph(uint8_t glyph, RowWriter& writer, std::string& out) {
  uint8_t shown = shownGlyph(glyph);
  if (shown != glyph) ++writer.counts.hiddenGlyphs;
  if (shown == '[') {
    out.append("[[");
  } else if (shown == format::kPercentLead) {
    // "%" before X, d, u or s would be a command; a NUL byte between shows nothing.
    out.append("%[0]");
  } else {
    out.push_back(static_cast<char>(shown));
  }
}

// A header field as comment text: no "]" that would end the comment, no control bytes.
void putField(std::string_view label, std::string_view text, std::string& out) {
  if (text.empty()) return;
  out.append("\r\n\t").append(label);
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    out.push_back(c == ']' ? ')' : byte < 0x20 ? ' ' : c);
  }
}

}  // namespace

uint8_t shownGlyph(uint8_t glyph) {
  return screen::showsAsGlyph(glyph) ? glyph : ' ';
}

std::string sourceHeader(std::string_view name, const Sauce& sauce) {
  std::string out = "[comment";
  putField("", name, out);
  out.append(": converted from ANSI art by ans2irtl.");
  if (sauce.present) {
    putField("Title: ", sauce.title, out);
    putField("Author: ", sauce.author, out);
    putField("Group: ", sauce.group, out);
  }
  out.append("\r\n]");
  return out;
}

void writeRow(const AnsiScreen& screen, uint32_t row, RowWriter& writer, std::string& out) {
  uint32_t columns = std::min(screen.width, kSourceColumns);
  for (uint32_t column = columns; column < screen.width; ++column) {
    if (!isBlank(ansiCell(screen, row, column))) ++writer.counts.droppedCells;
  }
  uint32_t used = columns;
  while (used > 0 && isBlank(ansiCell(screen, row, used - 1))) --used;
  for (uint32_t column = 0; column < used;) {
    const screen::Cell& cell = ansiCell(screen, row, column);
    if (isBlank(cell) && writer.attribute != screen::kStartAttribute) {
      uint32_t end = column;
      while (isBlank(ansiCell(screen, row, end))) ++end;  // a written cell follows
      if (end - column <= kMostCellsToStepOver) {
        for (; column < end; ++column) out.append("[right]");
        continue;
      }
    }
    if (cell.attribute != writer.attribute) {
      putColour(cell.attribute, out);
      writer.attribute = cell.attribute;
    }
    putGlyph(cell.glyph, writer, out);
    ++column;
  }
  // A row that fills the last column has moved the cursor to the next line by itself.
  if (row + 1 < screen.rows && used < kSourceColumns) out.append("\r\n");
}

std::string convertScreen(const AnsiScreen& screen, const Sauce& sauce, std::string_view name,
                          ConversionCounts& counts) {
  std::string out = sourceHeader(name, sauce);
  RowWriter writer;
  for (uint32_t row = 0; row < screen.rows; ++row) writeRow(screen, row, writer, out);
  counts = writer.counts;
  return out;
}

}  // namespace irtl::ansi
