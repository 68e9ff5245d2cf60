// The web page of render.h: each screen a block of text in the PC font of the settings, a line
// of 16 pixels a row, 8 pixels a cell. The font's glyphs fill whole pixels at that size, so the
// page shows the pixels of the pictures; the glyphs are the cells' text, for copying and
// searching too. Cells that look alike side by side share one element (see Run), and what
// shows only black is the screen's own ground: no element, and at the end of a row no text.
#include <string>

#include "screen/cp437.h"
#include "screen/html_text.h"
#include "screen/palette.h"
#include "screen/render.h"

namespace irtl::screen {

namespace {

void appendHex(std::string& out, uint32_t colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('#');
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kHex[(colour >> shift) & 0x0F]);
}

// The screen (.s) is gray on black, as the cells nothing was written to; an element (i) gives
// a foreground (.fN, also --f), a background (.bN), and blinking (.k), which shows the glyphs
// half seen by turns, so that a still picture shows them too. The cells with a style
// stand alone, each in its element: a field marker's dotted underline (.m) and a command's
// frame (.c) are drawn a cell at a time; a sample value's glyph (.v) leans inside its cell.
std::string pageHead(const RenderSettings& settings) {
  std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>";
  appendEscaped(head, settings.title);
  head.append(
      "</title>\n<style>\n"
      "body{margin:0;background:#202020;color:#d0d0d0;font:14px sans-serif}\n"
      "@font-face{font-family:v;src:url(data:font/woff;base64,");
  head.append(settings.font);
  head.append(
      ")}\n"
      ".s{width:640px;margin:0;background:#000;color:#aaa;--f:#aaa;"
      "font:16px/16px v,monospace;white-space:pre}\n"
      ".s i{font-style:normal;position:relative}\n");
  for (int i = 0; i < 16; ++i) {
    std::string colour;
    appendHex(colour, kPalette[i]);
    head.append(".f" + std::to_string(i) + "{color:" + colour + ";--f:" + colour + "}.b" +
                std::to_string(i) + "{background:" + colour + "}\n");
  }
  head.append(
      ".k{animation:k 1s step-end infinite}"
      "@keyframes k{50%{color:color-mix(in srgb,var(--f) 50%,transparent)}}\n"
      "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n"
      ".m::after{content:\"\";position:absolute;left:0;right:0;bottom:0;"
      "border-bottom:1px dotted var(--f)}\n"
      ".v{display:inline-block;overflow:hidden;vertical-align:top}"
      ".v>i{display:inline-block;transform:skewX(-12deg)}\n"
      ".c{box-shadow:inset 0 0 0 1px #ff55ff}\n"
      ".p{margin:16px 8px 8px;font:bold 14px sans-serif}\n"
      ".l{margin:24px 8px;border-collapse:collapse}"
      ".l td,.l th{padding:2px 12px;text-align:left}\n"
      "</style></head><body>\n");
  return head;
}

// What a cell asks of the element it stands in: a foreground, a background, blinking or not,
// each possibly anything. A blank shows its background alone, a full block that does not
// blink its foreground alone; a glyph in its background colour looks the same blinking or
// not.
constexpr int kAny = -1;
struct Look {
  int foreground = kAny;
  int background = kAny;
  int blink = kAny;  // 0 or 1
};

// The screen's own look, of the text outside any element.
constexpr Look kGround{7, 0, 0};

Look lookOf(const Cell& cell, bool ice) {
  CellColours colours = coloursOf(cell.attribute, ice);
  if (isBlankGlyph(cell.glyph)) return {kAny, colours.background, kAny};
  if (colours.foreground == colours.background) {
    return {colours.foreground, colours.background, kAny};
  }
  if (cell.glyph == kFullBlock && !colours.blink) return {colours.foreground, kAny, 0};
  return {colours.foreground, colours.background, colours.blink ? 1 : 0};
}

bool agree(int a, int b) {
  return a == kAny || b == kAny || a == b;
}
int together(int a, int b) {
  return a == kAny ? b : a;
}

// The element's classes: what the look names, then the cell's style.
std::string classesOf(const Look& look, uint8_t style) {
  std::string classes;
  auto add = [&](std::string_view name) {
    if (!classes.empty()) classes.push_back(' ');
    classes.append(name);
  };
  if (look.foreground != kAny && look.foreground != kGround.foreground) {
    add("f" + std::to_string(look.foreground));
  }
  if (look.background != kAny && look.background != kGround.background) {
    add("b" + std::to_string(look.background));
  }
  if (look.blink == 1) add("k");
  if (style & kFieldMarker) add("m");
  if (style & kSampleValue) add("v");
  if (style & kCodeMark) add("c");
  return classes;
}

// The cells of a row that go into one element, or into none when they show as the screen does.
struct Run {
  bool open = false;
  bool ground = false;
  Look look;
  std::string text;
};

// <i class=NAME> or <i class="NAME NAME">.
void putStartTag(std::string& line, const std::string& classes) {
  bool one = classes.find(' ') == std::string::npos;
  line.append(one ? "<i class=" + classes + ">" : "<i class=\"" + classes + "\">");
}

void closeRun(std::string& line, Run& run) {
  if (run.open && run.ground) {
    line.append(run.text);
  } else if (run.open) {
    putStartTag(line, classesOf(run.look, 0));
    line.append(run.text).append("</i>");
  }
  run = Run{};
}

// A styled cell in its colours, alone in its element; a sample value's glyph in an inner
// element, which leans.
void putStyledCell(std::string& line, const Cell& cell, bool ice) {
  CellColours colours = coloursOf(cell.attribute, ice);
  putStartTag(
      line, classesOf({colours.foreground, colours.background, colours.blink ? 1 : 0}, cell.style));
  if (cell.style & kSampleValue) line.append("<i>");
  appendGlyphEscaped(line, cell.glyph);
  if (cell.style & kSampleValue) line.append("</i>");
  line.append("</i>");
}

void putRow(std::string& line, const Screen& screen, uint32_t row, bool last, bool ice) {
  uint32_t end = kColumns;
  auto ground = [&](uint32_t column) {
    const Cell& cell = cellAt(screen, row, column);
    return cell.style == 0 && isBlankOnBlack(cell, ice);
  };
  while (end > 0 && ground(end - 1)) --end;
  // A line with nothing on it would end the screen a row early when it is the last.
  if (end == 0 && last) end = 1;
  Run run;
  for (uint32_t column = 0; column < end; ++column) {
    const Cell& cell = cellAt(screen, row, column);
    if (cell.style != 0) {
      closeRun(line, run);
      putStyledCell(line, cell, ice);
      continue;
    }
    Look look = lookOf(cell, ice);
    bool fits = run.open && agree(run.look.foreground, look.foreground) &&
                agree(run.look.background, look.background) && agree(run.look.blink, look.blink);
    if (!fits) {
      closeRun(line, run);
      run.open = true;
      run.ground = agree(kGround.foreground, look.foreground) &&
                   agree(kGround.background, look.background) && agree(kGround.blink, look.blink);
      run.look = run.ground ? kGround : look;
    } else if (!run.ground) {
      run.look = {together(run.look.foreground, look.foreground),
                  together(run.look.background, look.background),
                  together(run.look.blink, look.blink)};
    }
    appendGlyphEscaped(run.text, cell.glyph);
  }
  closeRun(line, run);
}

void putLegend(TextSink& out, const Screen& screen) {
  if (screen.codes.empty()) return;
  out.put(
      "<table class=\"l\"><caption>Commands without a glyph</caption>\n"
      "<tr><th>row</th><th>column</th><th>byte</th><th>command</th></tr>\n");
  for (const CodeMark& mark : screen.codes) {
    std::string line = "<tr><td>" + std::to_string(mark.row + 1) + "</td><td>" +
                       std::to_string(mark.column + 1) + "</td><td>" + std::to_string(mark.offset) +
                       "</td><td>";
    appendEscaped(line, codeName(mark.item));
    line.append("</td></tr>\n");
    out.put(line);
  }
  if (screen.codesDropped != 0) {
    out.put("<tr><td colspan=\"4\">and " + std::to_string(screen.codesDropped) +
            " more</td></tr>\n");
  }
  out.put("</table>\n");
}

}  // namespace

void renderHtmlHead(TextSink& out, const RenderSettings& settings) {
  out.put(pageHead(settings));
}

void renderHtmlPage(TextSink& out, const Screen& screen, const RenderSettings& settings,
                    uint32_t page) {
  if (page != 0) out.put("<h2 class=\"p\">Page " + std::to_string(page) + "</h2>\n");
  // The line feed after the start tag is not the screen's: HTML drops it.
  out.put("<pre class=\"s\">\n");
  std::string line;
  uint32_t rows = pictureRows(screen);
  for (uint32_t row = 0; row < rows; ++row) {
    line.clear();
    if (row != 0) line.push_back('\n');
    putRow(line, screen, row, row + 1 == rows, settings.ice);
    out.put(line);
  }
  out.put("</pre>\n");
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
