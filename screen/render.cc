#include "screen/render.h"

#include <string>

#include "screen/cp437.h"

namespace irtl::screen {

namespace {

// The PC's colour numbers in the order of the terminal's colour escapes.
constexpr uint8_t kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 16 PC text colours.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

void putNumber(std::string& out, uint64_t value) {
  out.append(std::to_string(value));
}

// The escape that gives a cell its look, from a reset.
std::string terminalLook(const Cell& cell, bool ice) {
  CellColours colours = coloursOf(cell.attribute, ice);
  std::string sgr = "\x1b[0;";
  uint8_t fg = colours.foreground;
  uint8_t bg = colours.background;
  putNumber(sgr, (fg < 8 ? 30u : 90u) + kAnsiOrder[fg & 7]);
  sgr.push_back(';');
  putNumber(sgr, (bg < 8 ? 40u : 100u) + kAnsiOrder[bg & 7]);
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

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '&':
        out.append("&amp;");
        break;
      case '"':
        out.append("&quot;");
        break;
      default:
        out.push_back(c);
    }
  }
}

void appendGlyphEscaped(std::string& out, uint8_t glyph) {
  if (glyph == '<' || glyph == '>' || glyph == '&') {
    char c = static_cast<char>(glyph);
    appendEscaped(out, std::string_view(&c, 1));
  } else {
    appendGlyph(out, glyph);
  }
}

std::string pageHead(std::string_view title) {
  std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>";
  appendEscaped(head, title);
  head.append(
      "</title>\n<style>\n"
      "body{margin:0;background:#202020;color:#d0d0d0;font:14px sans-serif}\n"
      ".s{display:grid;grid-template-columns:repeat(80,10px);grid-auto-rows:20px;width:800px;"
      "font:17px/20px \"DejaVu Sans Mono\",monospace}\n"
      ".s span{display:block;overflow:hidden;white-space:pre;text-align:center}\n");
  for (int i = 0; i < 16; ++i) {
    head.append(".f").append(std::to_string(i)).append("{color:").append(kPalette[i]);
    head.append("}.b").append(std::to_string(i)).append("{background:").append(kPalette[i]);
    head.append("}\n");
  }
  head.append(
      ".k{animation:k 1s step-end infinite}@keyframes k{50%{color:transparent}}\n"
      ".m{text-decoration:underline dotted}\n"
      ".v{font-style:italic}\n"
      ".c{box-shadow:inset 0 0 0 1px #ff55ff}\n"
      ".l{margin:24px 8px;border-collapse:collapse}"
      ".l td,.l th{padding:2px 12px;text-align:left}\n"
      "</style></head><body>\n<div class=\"s\">\n");
  return head;
}

void putLegend(TextSink& out, const Screen& screen) {
  if (screen.codes.empty()) return;
  out.put(
      "<table class=\"l\"><caption>Commands without a glyph</caption>\n"
      "<tr><th>row</th><th>column</th><th>byte</th><th>command</th></tr>\n");
  for (const CodeMark& mark : screen.codes) {
    std::string line = "<tr><td>";
    putNumber(line, mark.row + 1);
    line.append("</td><td>");
    putNumber(line, mark.column + 1);
    line.append("</td><td>");
    putNumber(line, mark.offset);
    line.append("</td><td>");
    appendEscaped(line, codeName(mark.item));
    line.append("</td></tr>\n");
    out.put(line);
  }
  if (screen.codesDropped != 0) {
    std::string line = "<tr><td colspan=\"4\">and ";
    putNumber(line, screen.codesDropped);
    out.put(line + " more</td></tr>\n");
  }
  out.put("</table>\n");
}

}  // namespace

CellColours coloursOf(uint8_t attribute, bool ice) {
  CellColours colours;
  colours.foreground = attribute & 0x0F;
  colours.background = static_cast<uint8_t>(ice ? attribute >> 4 : (attribute >> 4) & 0x07);
  colours.blink = !ice && (attribute & 0x80) != 0;
  return colours;
}

void renderTerminal(TextSink& out, const Screen& screen, const RenderSettings& settings) {
  std::string line;
  for (uint32_t row = 0; row < screen.rows; ++row) {
    line.clear();
    for (uint32_t column = 0; column < kColumns; ++column) {
      const Cell& cell = cellAt(screen, row, column);
      if (column == 0 || !(cell.attribute == cellAt(screen, row, column - 1).attribute &&
                           cell.style == cellAt(screen, row, column - 1).style)) {
        line.append(terminalLook(cell, settings.ice));
      }
      appendGlyph(line, cell.glyph);
    }
    line.append("\x1b[0m\n");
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

void renderHtml(TextSink& out, const Screen& screen, const RenderSettings& settings) {
  out.put(pageHead(settings.title));
  std::string line;
  for (uint32_t row = 0; row < screen.rows; ++row) {
    line.clear();
    for (uint32_t column = 0; column < kColumns; ++column) {
      const Cell& cell = cellAt(screen, row, column);
      CellColours colours = coloursOf(cell.attribute, settings.ice);
      line.append("<span class=\"f");
      putNumber(line, colours.foreground);
      line.append(" b");
      putNumber(line, colours.background);
      if (colours.blink) line.append(" k");
      if (cell.style & kFieldMarker) line.append(" m");
      if (cell.style & kSampleValue) line.append(" v");
      if (cell.style & kCodeMark) line.append(" c");
      line.append("\">");
      appendGlyphEscaped(line, cell.glyph);
      line.append("</span>");
    }
    line.push_back('\n');
    out.put(line);
  }
  out.put("</div>\n");
  putLegend(out, screen);
  out.put("</body></html>\n");
}

}  // namespace irtl::screen
