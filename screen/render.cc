#include "screen/render.h"

#include <string>

#include "screen/cp437.h"
#include "screen/palette.h"

namespace irtl::screen {

namespace {

void appendHex(std::string& out, uint32_t colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('#');
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kHex[(colour >> shift) & 0x0F]);
}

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

// Each cell is a block of 8 by 16 pixels in its background colour; its glyph is the font's
// drawing of it, a mask over the cell in the foreground colour (--f), picked from the row of
// glyphs by its offset (--g). The cell's text, kept for copying and searching, is not shown.
// Blinking leaves the glyph half seen, so that a still picture shows it too.
std::string pageHead(const RenderSettings& settings) {
  std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>";
  appendEscaped(head, settings.title);
  head.append(
      "</title>\n<style>\n"
      "body{margin:0;background:#202020;color:#d0d0d0;font:14px sans-serif}\n"
      ".s{display:grid;grid-template-columns:repeat(80,8px);grid-auto-rows:16px;width:640px;"
      "font:16px/16px monospace}\n"
      ".s span{position:relative;overflow:hidden;white-space:pre;color:transparent}\n"
      ".s span::before{content:\"\";position:absolute;inset:0;background:var(--f);"
      "-webkit-mask:var(--m) var(--g) 0/2048px 16px no-repeat;"
      "mask:var(--m) var(--g) 0/2048px 16px no-repeat}\n"
      ".s{--m:url(data:image/png;base64,");
  head.append(settings.glyphs);
  head.append(")}\n");
  for (int i = 0; i < 16; ++i) {
    head.append(".f").append(std::to_string(i)).append("{--f:");
    appendHex(head, kPalette[i]);
    head.append("}.b").append(std::to_string(i)).append("{background:");
    appendHex(head, kPalette[i]);
    head.append("}\n");
  }
  for (int glyph = 0; glyph < 256; ++glyph) {
    head.append(".g").append(std::to_string(glyph)).append("{--g:");
    head.append(std::to_string(-8 * glyph)).append("px}");
    if (glyph % 16 == 15) head.push_back('\n');
  }
  head.append(
      ".k::before{animation:k 1s step-end infinite}@keyframes k{50%{opacity:.5}}\n"
      "@media (prefers-reduced-motion:reduce){.k::before{animation:none}}\n"
      ".m::after{content:\"\";position:absolute;left:0;right:0;bottom:0;"
      "border-bottom:1px dotted var(--f)}\n"
      ".v::before{transform:skewX(-12deg)}\n"
      ".c{box-shadow:inset 0 0 0 1px #ff55ff}\n"
      ".p{margin:16px 8px 8px;font:bold 14px sans-serif}\n"
      ".l{margin:24px 8px;border-collapse:collapse}"
      ".l td,.l th{padding:2px 12px;text-align:left}\n"
      "</style></head><body>\n");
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
    const Cell* previous = nullptr;  // a row starts with its look
    for (uint32_t column = 0; column < kColumns; ++column) {
      const Cell& cell = cellAt(screen, row, column);
      if (previous == nullptr ||
          !(cell.attribute == previous->attribute && cell.style == previous->style)) {
        line.append(terminalLook(cell, settings));
      }
      appendGlyph(line, cell.glyph);
      previous = &cell;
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

void renderPageMark(TextSink& out, uint32_t page) {
  std::string line = "--- page ";
  putNumber(line, page);
  out.put(line + " ---\n");
}

void renderHtmlHead(TextSink& out, const RenderSettings& settings) {
  out.put(pageHead(settings));
}

void renderHtmlPage(TextSink& out, const Screen& screen, const RenderSettings& settings,
                    uint32_t page) {
  if (page != 0) {
    std::string heading = "<h2 class=\"p\">Page ";
    putNumber(heading, page);
    out.put(heading + "</h2>\n");
  }
  out.put("<div class=\"s\">\n");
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
      line.append(" g");
      putNumber(line, cell.glyph);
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
}

void renderHtmlEnd(TextSink& out) {
  out.put("</body></html>\n");
}

void renderHtml(TextSink& out, const Screen& screen, const RenderSettings& settings) {
  renderHtmlHead(out, settings);
  renderHtmlPage(out, screen, settings, 0);
  renderHtmlEnd(out);
}

}  // namespace irtl::screen
