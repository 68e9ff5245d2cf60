// Shared by the tests and the fuzzer: art files of every format, written byte by byte as the
// formats' published descriptions lay them out (see each reader), the SAUCE record that ends
// them, and ZIP packs of stored files as PKWARE's application note lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/pc_font.h"

namespace irtl::ansi {

inline std::string littleEndian(uint64_t value, size_t bytes) {
  std::string out;
  for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

inline std::string bigEndian(uint64_t value, size_t bytes) {
  std::string out;
  for (size_t i = bytes; i-- > 0;) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// Cells as pairs: each glyph of `glyphs` in `attribute`.
inline std::string pairs(std::string_view glyphs, uint8_t attribute) {
  std::string out;
  for (char glyph : glyphs) {
    out.push_back(glyph);
    out.push_back(static_cast<char>(attribute));
  }
  return out;
}

// The SAUCE record that ends a file, after its 0x1A (and the comment block before it, when
// there are comment lines): the data and file type, TInfo1 and 2, the flags, the font name, the
// title, author, group and date.
struct SauceFields {
  uint8_t dataType = 1;
  uint8_t fileType = 1;
  uint16_t info1 = 0;
  uint16_t info2 = 0;
  uint8_t flags = 0;
  std::string font;
  std::string title;
  std::string author;
  std::string group;
  std::string date = "20260101";
  std::vector<std::string> comments;
};
inline std::string sauceTail(const SauceFields& fields) {
  auto padded = [](std::string_view text, size_t size, char fill) {
    std::string out(text.substr(0, size));
    out.resize(size, fill);
    return out;
  };
  std::string out = "\x1A";
  if (!fields.comments.empty()) out += "COMNT";
  for (const std::string& line : fields.comments) out += padded(line, 64, ' ');
  out += "SAUCE00" + padded(fields.title, 35, ' ') + padded(fields.author, 20, ' ') +
         padded(fields.group, 20, ' ') + padded(fields.date, 8, ' ') + littleEndian(0, 4);
  out.push_back(static_cast<char>(fields.dataType));
  out.push_back(static_cast<char>(fields.fileType));
  out += littleEndian(fields.info1, 2) + littleEndian(fields.info2, 2) + littleEndian(0, 4);
  out.push_back(static_cast<char>(fields.comments.size()));
  out.push_back(static_cast<char>(fields.flags));
  return out + padded(fields.font, 22, '\0');
}

// The PC's 16 colours in 6 bits a part (0, 21, 42, 63), as a palette of 16.
inline std::string pcPalette6Bits() {
  static constexpr uint8_t kParts[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::string out;
  for (const auto& colour : kParts) out.append(reinterpret_cast<const char*>(colour), 3);
  return out;
}

// The EGA's 64 colours, as an ArtWorx palette whose 16 (at the EGA's palette registers 0 to 5,
// 20, 7 and 56 to 63) are the PC's, and every other one `filler`.
inline std::string egaPalette(const std::string& sixteen, uint8_t filler = 0) {
  static constexpr uint8_t kRegisters[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                             56, 57, 58, 59, 60, 61, 62, 63};
  std::string out(64 * 3, static_cast<char>(filler));
  for (size_t colour = 0; colour < 16; ++colour) {
    out.replace(kRegisters[colour] * 3, 3, sixteen.substr(colour * 3, 3));
  }
  return out;
}

inline std::string pcFont() {
  return std::string(reinterpret_cast<const char*>(pcFontBytes()), 256 * kPcFontHeight);
}

// XBin: the header, then the palette and the font when given (their flags set), then `cells`.
struct XBinParts {
  uint16_t width = 80;
  uint16_t height = 1;
  uint8_t fontHeight = 16;
  uint8_t flags = 0;  // besides the palette and font flags, which follow the parts given
  std::string palette;
  std::string font;
  std::string cells;
};
inline std::string xbinFile(const XBinParts& parts) {
  uint8_t flags =
      parts.flags | (parts.palette.empty() ? 0 : 0x01) | (parts.font.empty() ? 0 : 0x02);
  std::string out =
      std::string("XBIN\x1A", 5) + littleEndian(parts.width, 2) + littleEndian(parts.height, 2);
  out.push_back(static_cast<char>(parts.fontHeight));
  out.push_back(static_cast<char>(flags));
  return out + parts.palette + parts.font + parts.cells;
}

// ArtWorx: the version, the palette of 64, the font, the cells.
inline std::string adfFile(const std::string& palette64, const std::string& font,
                           const std::string& cells) {
  return "\x01" + palette64 + font + cells;
}

// iCE Draw: the header (the corners 0, 0 and x2, y2), the cells, the font, the palette.
inline std::string idfFile(uint16_t x2, uint16_t y2, const std::string& cells,
                           const std::string& font, const std::string& palette16) {
  return "\x04"
         "1.4" +
         littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(x2, 2) + littleEndian(y2, 2) +
         cells + font + palette16;
}

// Tundra: the header, then `body` (glyphs and commands).
inline std::string tundraFile(std::string_view body) {
  return "\x18TUNDRA24" + std::string(body);
}
// Tundra's commands: the cursor to `row` and `column`; colours (red, green, blue) with the
// glyph they draw.
inline std::string tundraPlace(uint32_t row, uint32_t column) {
  return "\x01" + bigEndian(row, 4) + bigEndian(column, 4);
}
inline std::string tundraColour(uint32_t rgb) {
  return bigEndian(rgb & 0xFFFFFF, 4);
}
inline std::string tundraForeground(char glyph, uint32_t rgb) {
  return std::string("\x02") + glyph + tundraColour(rgb);
}
inline std::string tundraBackground(char glyph, uint32_t rgb) {
  return std::string("\x04") + glyph + tundraColour(rgb);
}
inline std::string tundraBoth(char glyph, uint32_t foreground, uint32_t background) {
  return std::string("\x06") + glyph + tundraColour(foreground) + tundraColour(background);
}

// A ZIP file of stored (uncompressed) files. `declaredSize`, when set, is the size the
// headers give in place of the bytes' own.
struct ZipEntry {
  std::string name;
  std::string bytes;
  uint64_t declaredSize = UINT64_MAX;
};
inline uint32_t crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}
inline std::string zipFile(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& entry : entries) {
    uint64_t size = entry.declaredSize != UINT64_MAX ? entry.declaredSize : entry.bytes.size();
    // Version 2.0, no flags, stored, a time and date of 1 January 2026.
    std::string common = littleEndian(20, 2) + littleEndian(0, 2) + littleEndian(0, 2) +
                         littleEndian(0, 2) + littleEndian((46u << 9) | (1u << 5) | 1u, 2) +
                         littleEndian(crc32(entry.bytes), 4) + littleEndian(size, 4) +
                         littleEndian(size, 4) + littleEndian(entry.name.size(), 2) +
                         littleEndian(0, 2);
    uint64_t offset = out.size();
    out += littleEndian(0x04034B50, 4) + common + entry.name + entry.bytes;
    // Made by MS-DOS (0), no comment, disk 0, no attributes.
    directory += littleEndian(0x02014B50, 4) + littleEndian(20, 2) + common + littleEndian(0, 2) +
                 littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(0, 4) +
                 littleEndian(offset, 4) + entry.name;
  }
  uint64_t directoryAt = out.size();
  out += directory;
  out += littleEndian(0x06054B50, 4) + littleEndian(0, 2) + littleEndian(0, 2) +
         littleEndian(entries.size(), 2) + littleEndian(entries.size(), 2) +
         littleEndian(directory.size(), 4) + littleEndian(directoryAt, 4) + littleEndian(0, 2);
  return out;
}

}  // namespace irtl::ansi
