#include "picture/web_font.h"

#include <algorithm>
#include <map>

#include "screen/cp437.h"

namespace irtl::picture {

namespace {

constexpr int32_t kColumns = 8;
constexpr int32_t kRows = 16;
constexpr int32_t kUnitsPerEm = kRows * kFontUnitsPerPixel;
constexpr int32_t kAdvance = kColumns * kFontUnitsPerPixel;
constexpr int32_t kAscent = kAscentPixels * kFontUnitsPerPixel;
constexpr int32_t kDescent = (kRows - kAscentPixels) * kFontUnitsPerPixel;
constexpr uint16_t kGlyphCount = 257;  // the empty glyph, then one a byte

// --- Outlines --------------------------------------------------------------------------------
// A corner of the pixel grid: x from 0 to 8, the line from 0 (above row 0) to 16.
struct Vertex {
  int32_t x;
  int32_t line;
};

bool isSet(const GlyphRows& rows, int32_t x, int32_t row) {
  if (x < 0 || x >= kColumns || row < 0 || row >= kRows) return false;
  return (rows[static_cast<size_t>(row)] >> (7 - x) & 1) != 0;
}

// The edges between a set pixel and an unset one (or the outside), each directed so that the
// set pixel is on its right: clockwise round a piece, seen with y up. Up to two leave a vertex
// (where two pixels touch only at it).
struct Edges {
  static constexpr int32_t kVertices = (kColumns + 1) * (kRows + 1);
  std::array<std::array<Vertex, 2>, kVertices> to{};
  std::array<uint8_t, kVertices> count{};

  static int32_t indexOf(Vertex v) { return v.line * (kColumns + 1) + v.x; }
  void add(Vertex from, Vertex end) {
    int32_t at = indexOf(from);
    to[static_cast<size_t>(at)][count[static_cast<size_t>(at)]++] = end;
  }
  // Takes the edge leaving `from` that turns right of the heading (dx, dline), seen with y up,
  // or goes straight, or turns left; from a contour's first corner, the one going right.
  Vertex take(Vertex from, int32_t dx, int32_t dline) {
    size_t at = static_cast<size_t>(indexOf(from));
    size_t pick = 0;
    if (count[at] == 2) {
      auto turn = [&](Vertex end) {
        // The cross product of heading and edge with the line (down) made y (up): negative is
        // a turn to the right.
        int32_t ex = end.x - from.x, ey = -(end.line - from.line);
        return dx * ey - (-dline) * ex;
      };
      bool first = dx == 0 && dline == 0;
      pick = first ? (to[at][1].x > from.x ? 1 : 0) : (turn(to[at][1]) < turn(to[at][0]) ? 1 : 0);
    }
    Vertex end = to[at][pick];
    to[at][pick] = to[at][count[at] - 1];
    --count[at];
    return end;
  }
};

Edges edgesOf(const GlyphRows& rows) {
  Edges edges;
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t x = 0; x < kColumns; ++x) {
      if (!isSet(rows, x, row)) continue;
      if (!isSet(rows, x, row - 1)) edges.add({x, row}, {x + 1, row});
      if (!isSet(rows, x + 1, row)) edges.add({x + 1, row}, {x + 1, row + 1});
      if (!isSet(rows, x, row + 1)) edges.add({x + 1, row + 1}, {x, row + 1});
      if (!isSet(rows, x - 1, row)) edges.add({x, row + 1}, {x, row});
    }
  }
  return edges;
}

}  // namespace

std::vector<Contour> glyphOutline(const GlyphRows& rows) {
  Edges edges = edgesOf(rows);
  std::vector<Contour> contours;
  for (int32_t start = 0; start < Edges::kVertices; ++start) {
    while (edges.count[static_cast<size_t>(start)] != 0) {
      // The first vertex left with an edge is the top left corner of what is traced from it.
      Vertex first{start % (kColumns + 1), start / (kColumns + 1)};
      Contour contour;
      Vertex at = first;
      int32_t dx = 0, dline = 0;
      do {
        Vertex next = edges.take(at, dx, dline);
        int32_t nx = next.x - at.x, nline = next.line - at.line;
        if (nx != dx || nline != dline) contour.push_back({at.x, kAscentPixels - at.line});
        dx = nx;
        dline = nline;
        at = next;
      } while (at.x != first.x || at.line != first.line);
      contours.push_back(std::move(contour));
    }
  }
  return contours;
}

namespace {

// --- Writing the tables ----------------------------------------------------------------------
struct Bytes {
  std::string data;
  void u8(uint32_t value) { data.push_back(static_cast<char>(value & 0xFF)); }
  void u16(uint32_t value) {
    u8(value >> 8);
    u8(value);
  }
  void i16(int32_t value) { u16(static_cast<uint32_t>(value) & 0xFFFF); }
  void u32(uint32_t value) {
    u16(value >> 16);
    u16(value);
  }
  void text(std::string_view bytes) { data.append(bytes); }
  void padTo(size_t multiple) {
    while (data.size() % multiple != 0) data.push_back('\0');
  }
};

uint32_t checksum(std::string_view table) {
  uint32_t sum = 0;
  for (size_t at = 0; at < table.size(); at += 4) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) {
      word = word << 8 | (at + i < table.size() ? static_cast<uint8_t>(table[at + i]) : 0u);
    }
    sum += word;
  }
  return sum;
}

struct Box {
  int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// A simple glyph: its contours' corners as on-curve points, each coordinate a delta from the
// point before, one byte where it fits, none where it does not change; runs of equal flags
// repeated.
std::string simpleGlyph(const std::vector<Contour>& contours, Box& box, uint32_t& points) {
  constexpr uint8_t kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kRepeat = 0x08;
  constexpr uint8_t kXSame = 0x10, kYSame = 0x20;  // or, with the short form, positive
  Bytes glyph;
  std::vector<OutlinePoint> units;
  for (const Contour& contour : contours) {
    for (OutlinePoint point : contour) {
      units.push_back({point.x * kFontUnitsPerPixel, point.y * kFontUnitsPerPixel});
    }
  }
  points = static_cast<uint32_t>(units.size());
  box = {units[0].x, units[0].y, units[0].x, units[0].y};
  for (OutlinePoint point : units) {
    box = {std::min(box.xMin, point.x), std::min(box.yMin, point.y), std::max(box.xMax, point.x),
           std::max(box.yMax, point.y)};
  }
  glyph.i16(static_cast<int32_t>(contours.size()));
  glyph.i16(box.xMin);
  glyph.i16(box.yMin);
  glyph.i16(box.xMax);
  glyph.i16(box.yMax);
  uint32_t end = 0;
  for (const Contour& contour : contours) {
    end += static_cast<uint32_t>(contour.size());
    glyph.u16(end - 1);
  }
  glyph.u16(0);  // no instructions
  std::vector<uint8_t> flags;
  Bytes xs, ys;
  OutlinePoint previous;
  for (OutlinePoint point : units) {
    uint8_t flag = kOnCurve;
    auto coordinate = [&](int32_t delta, uint8_t shortForm, uint8_t same, Bytes& out) {
      if (delta == 0) {
        flag |= same;
      } else if (delta >= -255 && delta <= 255) {
        flag |= shortForm | (delta > 0 ? same : 0);
        out.u8(static_cast<uint32_t>(delta > 0 ? delta : -delta));
      } else {
        out.i16(delta);
      }
    };
    coordinate(point.x - previous.x, kXShort, kXSame, xs);
    coordinate(point.y - previous.y, kYShort, kYSame, ys);
    flags.push_back(flag);
    previous = point;
  }
  for (size_t at = 0; at < flags.size();) {
    size_t run = 1;
    while (at + run < flags.size() && flags[at + run] == flags[at] && run < 256) ++run;
    if (run > 1) {
      glyph.u8(flags[at] | kRepeat);
      glyph.u8(static_cast<uint32_t>(run - 1));
    } else {
      glyph.u8(flags[at]);
    }
    at += run;
  }
  glyph.text(xs.data);
  glyph.text(ys.data);
  return glyph.data;
}

// Format 4 of the character map: segments of consecutive code points whose glyphs are
// consecutive too, each with the delta from code point to glyph; the closing segment 0xFFFF.
// The glyph of each code point: 1 + the byte that shows as it (0x00 shows as the blank).
std::map<uint32_t, uint32_t> glyphsByCodePoint() {
  std::map<uint32_t, uint32_t> glyphOf;
  for (uint32_t byte = 1; byte < 256; ++byte) {
    glyphOf[screen::glyphCodePoint(static_cast<uint8_t>(byte))] = byte + 1;
  }
  return glyphOf;
}

std::string characterMap(const std::map<uint32_t, uint32_t>& glyphOf) {
  struct Segment {
    uint32_t start, end, glyph;
  };
  std::vector<Segment> segments;
  for (auto [point, glyph] : glyphOf) {
    if (!segments.empty() && segments.back().end + 1 == point &&
        segments.back().glyph + (point - segments.back().start) == glyph) {
      segments.back().end = point;
    } else {
      segments.push_back({point, point, glyph});
    }
  }
  segments.push_back({0xFFFF, 0xFFFF, 0});
  uint32_t count = static_cast<uint32_t>(segments.size());
  uint32_t power = 1, log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  Bytes table;
  table.u16(4);
  table.u16(16 + 8 * count);  // its length
  table.u16(0);
  table.u16(2 * count);
  table.u16(2 * power);
  table.u16(log);
  table.u16(2 * count - 2 * power);
  for (const Segment& segment : segments) table.u16(segment.end);
  table.u16(0);
  for (const Segment& segment : segments) table.u16(segment.start);
  for (const Segment& segment : segments) table.u16((segment.glyph - segment.start) & 0xFFFF);
  for (size_t i = 0; i < segments.size(); ++i) table.u16(0);
  Bytes map;
  map.u16(0);
  map.u16(1);
  map.u16(3);  // Windows, Unicode BMP
  map.u16(1);
  map.u32(12);
  map.text(table.data);
  return map.data;
}

std::string names() {
  static constexpr std::pair<uint16_t, std::string_view> kNames[] = {
      {1, "IRTL VGA"}, {2, "Regular"},     {3, "IRTL VGA 8x16"},
      {4, "IRTL VGA"}, {5, "Version 1.0"}, {6, "IRTL-VGA"},
  };
  Bytes records, strings;
  for (auto [id, name] : kNames) {
    records.u16(3);  // Windows, Unicode BMP, US English
    records.u16(1);
    records.u16(0x409);
    records.u16(id);
    records.u16(static_cast<uint32_t>(2 * name.size()));
    records.u16(static_cast<uint32_t>(strings.data.size()));
    for (char c : name) strings.u16(static_cast<uint8_t>(c));  // ASCII as UTF-16BE
  }
  Bytes table;
  table.u16(0);
  table.u16(static_cast<uint32_t>(std::size(kNames)));
  table.u16(static_cast<uint32_t>(6 + records.data.size()));
  table.text(records.data);
  table.text(strings.data);
  return table.data;
}

}  // namespace

std::string trueTypeFont(const std::array<GlyphRows, 256>& glyphs) {
  const std::map<uint32_t, uint32_t> codePoints = glyphsByCodePoint();
  Bytes glyf, loca, hmtx;
  Box all;
  bool anyBox = false;
  uint32_t maxPoints = 0, maxContours = 0;
  int32_t minRight = kAdvance;
  hmtx.u16(kAdvance);
  hmtx.i16(0);  // the empty glyph
  loca.u16(0);
  loca.u16(0);
  for (const GlyphRows& rows : glyphs) {
    std::vector<Contour> contours = glyphOutline(rows);
    Box box;
    if (!contours.empty()) {
      uint32_t points = 0;
      glyf.text(simpleGlyph(contours, box, points));
      glyf.padTo(2);
      maxPoints = std::max(maxPoints, points);
      maxContours = std::max(maxContours, static_cast<uint32_t>(contours.size()));
      all = anyBox ? Box{std::min(all.xMin, box.xMin), std::min(all.yMin, box.yMin),
                         std::max(all.xMax, box.xMax), std::max(all.yMax, box.yMax)}
                   : box;
      anyBox = true;
      minRight = std::min(minRight, kAdvance - box.xMax);
    }
    loca.u16(static_cast<uint32_t>(glyf.data.size() / 2));
    hmtx.i16(box.xMin);  // the left side bearing
  }
  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);  // checkSumAdjustment, set below
  head.u32(0x5F0F3CF5);
  head.u16(0x000B);  // baseline at y 0, left side bearing at x 0, whole-pixel scaling
  head.u16(kUnitsPerEm);
  for (int i = 0; i < 4; ++i) head.u32(0);  // no dates: the same bytes at every build
  head.i16(all.xMin);
  head.i16(all.yMin);
  head.i16(all.xMax);
  head.i16(all.yMax);
  head.u16(0);
  head.u16(kRows);  // the smallest size it is readable at
  head.i16(2);
  head.i16(0);  // short offsets in loca
  head.i16(0);
  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.i16(kAscent);
  hhea.i16(-kDescent);
  hhea.i16(0);
  hhea.u16(kAdvance);
  hhea.i16(all.xMin);
  hhea.i16(minRight);
  hhea.i16(all.xMax);
  hhea.i16(1);  // an upright caret
  hhea.i16(0);
  for (int i = 0; i < 5; ++i) hhea.i16(0);
  hhea.i16(0);
  hhea.u16(1);  // one advance for every glyph
  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(kGlyphCount);
  maxp.u16(maxPoints);
  maxp.u16(maxContours);
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(1);  // no twilight zone
  for (int i = 0; i < 8; ++i) maxp.u16(0);
  Bytes os2;
  os2.u16(4);
  os2.i16(kAdvance);
  os2.u16(400);
  os2.u16(5);
  os2.u16(0);
  for (int32_t value : {4, 4, 0, 0, 4, 4, 0, 4}) os2.i16(value * kFontUnitsPerPixel);
  os2.i16(kFontUnitsPerPixel);      // strikeout size
  os2.i16(5 * kFontUnitsPerPixel);  // and place
  os2.i16(0);
  for (int i = 0; i < 10; ++i) os2.u8(0);  // PANOSE
  for (int i = 0; i < 4; ++i) os2.u32(0);
  os2.text("IRTL");
  os2.u16(0xC0);                       // regular, its typographic metrics are the ones
  os2.u16(codePoints.begin()->first);  // the first and last code points mapped
  os2.u16(codePoints.rbegin()->first);
  os2.i16(kAscent);
  os2.i16(-kDescent);
  os2.i16(0);
  os2.u16(kAscent);
  os2.u16(kDescent);
  os2.u32(1);         // Latin 1
  os2.u32(1u << 31);  // and the PC's code page 437
  os2.i16(7 * kFontUnitsPerPixel);
  os2.i16(10 * kFontUnitsPerPixel);
  os2.u16(0);
  os2.u16(0x20);
  os2.u16(0);
  Bytes post;
  post.u32(0x00030000);
  post.u32(0);
  post.i16(-2 * kFontUnitsPerPixel);
  post.i16(kFontUnitsPerPixel);
  post.u32(1);  // fixed pitch
  for (int i = 0; i < 4; ++i) post.u32(0);

  const std::pair<std::string_view, std::string> tables[] = {
      {"OS/2", os2.data},  {"cmap", characterMap(codePoints)},
      {"glyf", glyf.data}, {"head", head.data},
      {"hhea", hhea.data}, {"hmtx", hmtx.data},
      {"loca", loca.data}, {"maxp", maxp.data},
      {"name", names()},   {"post", post.data},
  };
  constexpr uint32_t kTables = std::size(tables);
  Bytes font;
  font.u32(0x00010000);
  font.u16(kTables);
  font.u16(16 * 8);  // the search fields for 10 tables
  font.u16(3);
  font.u16(16 * kTables - 16 * 8);
  uint32_t offset = 12 + 16 * kTables;
  size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    font.text(tag);
    font.u32(checksum(data));
    font.u32(offset);
    font.u32(static_cast<uint32_t>(data.size()));
    if (tag == "head") headAt = offset;
    offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& table : tables) {
    font.text(table.second);
    font.padTo(4);
  }
  uint32_t adjustment = 0xB1B0AFBA - checksum(font.data);
  for (size_t i = 0; i < 4; ++i) {
    font.data[headAt + 8 + i] = static_cast<char>(adjustment >> (24 - 8 * i) & 0xFF);
  }
  return font.data;
}

bool woffFont(std::string_view sfnt, const Deflate& deflate, std::string& woff) {
  auto read16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(sfnt[at]) << 8 |
                                 static_cast<uint8_t>(sfnt[at + 1]));
  };
  auto read32 = [&](size_t at) { return read16(at) << 16 | read16(at + 2); };
  uint32_t tables = read16(4);
  Bytes directory, data;
  uint32_t offset = 44 + 20 * tables;
  for (uint32_t i = 0; i < tables; ++i) {
    size_t entry = 12 + 16 * i;
    std::string_view table = sfnt.substr(read32(entry + 8), read32(entry + 12));
    // zlib counts in unsigned long, 32 bits on Windows: a font's tables fit.
    auto tableSize = static_cast<unsigned long>(table.size());
    std::string packed(deflate.bound(tableSize), '\0');
    auto length = static_cast<unsigned long>(packed.size());
    if (deflate.compress(reinterpret_cast<unsigned char*>(packed.data()), &length,
                         reinterpret_cast<const unsigned char*>(table.data()), tableSize, 9) != 0) {
      return false;
    }
    packed.resize(length);
    std::string_view stored = packed.size() < table.size() ? std::string_view(packed) : table;
    directory.text(sfnt.substr(entry, 4));
    directory.u32(offset + static_cast<uint32_t>(data.data.size()));
    directory.u32(static_cast<uint32_t>(stored.size()));
    directory.u32(static_cast<uint32_t>(table.size()));
    directory.u32(read32(entry + 4));
    data.text(stored);
    data.padTo(4);
  }
  Bytes file;
  file.text("wOFF");
  file.u32(0x00010000);
  file.u32(static_cast<uint32_t>(offset + data.data.size()));
  file.u16(tables);
  file.u16(0);
  file.u32(static_cast<uint32_t>(sfnt.size()));
  file.u16(1);
  file.u16(0);
  for (int i = 0; i < 5; ++i) file.u32(0);  // no metadata, no private data
  file.text(directory.data);
  file.text(data.data);
  woff = std::move(file.data);
  return true;
}

}  // namespace irtl::picture
