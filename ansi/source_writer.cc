#include "ansi/source_writer.h"

#include <algorithm>

#include "ansi/sauce_in_source.h"
#include "language/colour_phrase.h"
#include "language/display_format.h"
#include "language/keyword_codes.h"

namespace irtl::ansi {

namespace {

// [right] costs two bytes of the display file a cell; two colour changes cost six to eight.
constexpr uint32_t kMostCellsToStepOver = 3;

void putColour(uint8_t attribute, RowWriter& writer, std::string& out) {
  writer.attribute = attribute;
  writer.afterPercent = false;
  out.append(colourPhrase(attribute).text());
}

void putGlyph(uint8_t glyph, RowWriter& writer, std::string& out) {
  uint8_t shown = shownGlyph(glyph);
  // "%" before the code of a percent command (X, d, u, s) would be that command; a NUL byte
  // between them shows nothing.
  if (writer.afterPercent && keywordFor(KeywordGroup::kGroupPercent, shown) != nullptr) {
    out.append("[0]");
  }
  writer.afterPercent = shown == format::kPercentLead;
  if (shown == '[') {
    out.append("[[");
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

std::string sourceHeader(std::string_view name, const Sauce& sauce, const ArtOrigin& origin) {
  std::string out = "[comment";
  putField("", name, out);
  out.append(": converted from ").append(origin.type).append(" art by ans2irtl.");
  if ((sauce.present && sauce.ice) || origin.ice) {
    out.append(
        "\r\n\tiCE colours: bit 7 of an attribute is a bright background, not blinking "
        "(irtlview --ice shows it so).");
  }
  // The record's font stands in its own comment below.
  if (!isTextArtRecord(sauce) || origin.font != sauce.font) putField("Font: ", origin.font, out);
  out.append("\r\n]");
  out.append(sauceInSource(sauce, origin.ice));
  return out;
}

void writeRow(const AnsiScreen& screen, uint32_t row, RowWriter& writer, std::string& out) {
  uint32_t used = screen.width;
  while (used > 0 && screen::isStartBlank(ansiCell(screen, row, used - 1))) --used;
  // A glyph in the last column of the last row would move the cursor to a row of its own: a
  // blank there (ESC [ K draws one) is [cleol]'s.
  bool clearToEnd = row + 1 == screen.rows && used == kShownColumns &&
                    ansiCell(screen, row, used - 1).glyph == ' ';
  if (clearToEnd) --used;
  for (uint32_t column = 0; column < used;) {
    const screen::Cell& cell = ansiCell(screen, row, column);
    if (screen::isStartBlank(cell) && writer.attribute != screen::kStartAttribute) {
      uint32_t end = column;
      while (screen::isStartBlank(ansiCell(screen, row, end))) ++end;  // a written cell follows
      if (end - column <= kMostCellsToStepOver) {
        for (; column < end; ++column) out.append("[right]");
        writer.afterPercent = false;
        continue;
      }
    }
    if (cell.attribute != writer.attribute) putColour(cell.attribute, writer, out);
    putGlyph(cell.glyph, writer, out);
    ++column;
  }
  if (clearToEnd) {
    uint8_t attribute = ansiCell(screen, row, used).attribute;
    if (attribute != writer.attribute) putColour(attribute, writer, out);
    out.append("[cleol]");
    writer.afterPercent = false;
  }
  // The last row the art wrote on keeps a cell however blank it is: the pictures end there.
  if (used == 0 && row + 1 == screen.drawnRows) {
    if (writer.attribute != screen::kStartAttribute) {
      putColour(screen::kStartAttribute, writer, out);
    }
    putGlyph(' ', writer, out);
  }
  // A row that fills the last column has moved the cursor to the next line by itself.
  if (row + 1 < screen.rows && used < kShownColumns) {
    out.append("\r\n");
    writer.afterPercent = false;
  }
}

std::string convertScreen(const AnsiScreen& screen, const Sauce& sauce, std::string_view name) {
  std::string out = sourceHeader(name, sauce);
  RowWriter writer;
  for (uint32_t row = 0; row < screen.rows; ++row) writeRow(screen, row, writer, out);
  return out;
}

}  // namespace irtl::ansi
