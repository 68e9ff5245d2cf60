#include "screen/render.h"

#include <string>

#include "screen/cp437.h"
#include "screen/palette.h"

namespace irtl::screen {

namespace {

void putNumber(std::string& out, uint64_t value) {
  out.append(std::to_string(value));
}

// "38;2;R;G;B" (foreground) or "48;2;R;G;B" (background).
void putTrueColour(std::string& sgr, uint32_t lead, uint32_t colour) {
  putNumber(sgr, lead);
  for (int shift : {16, 8, 0}) {
    sgr.append(shift == 16 ? ";2;" : ";");
    putNumber(sgr, (colour >> shift) & 0xFF);
  }
}

// The escape that gives a cell its look, from a reset.
std::string terminalLook(const Cell& cell, const RenderSettings& settings) {
  CellColours colours = coloursOf(cell.attribute, settings.ice);
  std::string sgr = "\x1b[0;";
  uint8_t fg = colours.foreground;
  uint8_t bg = colours.background;
  if (settings.trueColour) {
    putTrueColour(sgr, 38, kPalette[fg]);
    sgr.push_back(';');
    putTrueColour(sgr, 48, kPalette[bg]);
  } else {
    putNumber(sgr, (fg < 8 ? 30u : 90u) + kAnsiColourOrder[fg & 7]);
    sgr.push_back(';');
    putNumber(sgr, (bg < 8 ? 40u : 100u) + kAnsiColourOrder[bg & 7]);
  }
  if (colours.blink) sgr.append(";5");
  if (cell.style & kSampleValue) sgr.append(";3");
  if (cell.style & kFieldMarker) sgr.append(";4");
  if (cell.style & kCodeMark) sgr.append(";7");
  sgr.push_back('m');
  return sgr;
}

// "row R, column C, byte N: NAME" for each command without a glyph, counted from 1.
void putCodeList(TextSink& out, const Screen& screen) {
  if (screen.codes.empty()) return;
  out.put("codes:\n");
  for (const CodeMark& mark : screen.codes) {
    std::string line = "  row ";
    putNumber(line, mark.row + 1);
    line.append(", column ");
    putNumber(line, mark.column + 1);
    line.append(", byte ");
    putNumber(line, mark.offset);
    line.append(": ").append(codeName(mark.item)).push_back('\n');
    out.put(line);
  }
  if (screen.codesDropped != 0) {
    std::string line = "  and ";
    putNumber(line, screen.codesDropped);
    out.put(line + " more\n");
  }
}

}  // namespace

CellColours coloursOf(uint8_t attribute, bool ice) {
  CellColours colours;
  colours.foreground = attribute & 0x0F;
  colours.background = static_cast<uint8_t>(ice ? attribute >> 4 : (attribute >> 4) & 0x07);
  colours.blink = !ice && (attribute & 0x80) != 0;
  return colours;
}

void appendTerminalRow(std::string& line, const Screen& screen, uint32_t row,
                       const RenderSettings& settings, uint32_t* cellEnds) {
  const Cell* previous = nullptr;  // a row starts with its look
  for (uint32_t column = 0; column < kColumns; ++column) {
    const Cell& cell = cellAt(screen, row, column);
    if (previous == nullptr ||
        !(cell.attribute == previous->attribute && cell.style == previous->style)) {
      line.append(terminalLook(cell, settings));
    }
    appendGlyph(line, cell.glyph);
    if (cellEnds != nullptr) cellEnds[column] = static_cast<uint32_t>(line.size());
    previous = &cell;
  }
  line.append("\x1b[0m\n");
}

void renderTerminal(TextSink& out, const Screen& screen, const RenderSettings& settings) {
  std::string line;
  for (uint32_t row = 0; row < screen.rows; ++row) {
    line.clear();
    appendTerminalRow(line, screen, row, settings, nullptr);
    out.put(line);
  }
  if (settings.showCodes) putCodeList(out, screen);
}

void renderText(TextSink& out, const Screen& screen, const RenderSettings& settings) {
  std::string line;
  for (uint32_t row = 0; row < screen.rows; ++row) {
    uint32_t width = kColumns;
    while (width > 0 && cellAt(screen, row, width - 1).glyph == ' ') --width;
    line.clear();
    for (uint32_t column = 0; column < width; ++column) {
      appendGlyph(line, cellAt(screen, row, column).glyph);
    }
    line.push_back('\n');
    out.put(line);
  }
  if (settings.showCodes) putCodeList(out, screen);
}

void renderPageMark(TextSink& out, uint32_t page) {
  std::string line = "--- page ";
  putNumber(line, page);
  out.put(line + " ---\n");
}

}  // namespace irtl::screen
