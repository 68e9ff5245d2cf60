// XBin: an 11-byte header ("XBIN", 0x1A, the width and height in cells, the font's height in
// pixels, flags), then a palette of 16 colours (flag 0x01), a font of 256 or 512 glyphs (0x02,
// 0x10), and the cells: raw pairs, or compressed (0x04) row by row in runs, each a byte whose
// two top bits say what repeats (00 nothing, 01 the character, 10 the attribute, 11 both) and
// whose other six are the run's length less one. Flag 0x08 asks for iCE colours.
#include <string>
#include <vector>

#include "ansi/cell_art.h"
#include "ansi/format_readers.h"

namespace irtl::ansi {

namespace {

constexpr size_t kHeaderSize = 11;
constexpr size_t kPaletteSize = 48;
constexpr uint8_t kPaletteFlag = 0x01;
constexpr uint8_t kFontFlag = 0x02;
constexpr uint8_t kCompressFlag = 0x04;
constexpr uint8_t kNonBlinkFlag = 0x08;
constexpr uint8_t k512Flag = 0x10;
constexpr uint8_t kMostFontHeight = 32;

uint16_t twoBytes(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// The decoding of compressed cells, a byte at a time across the blocks.
struct Runs {
  enum State : uint8_t { kCounter, kPairs, kSameGlyph, kSameAttribute, kSamePair };
  State state = kCounter;
  uint32_t left = 0;       // cells of the run still to come
  bool haveFirst = false;  // the byte that comes first in the run's form has come
  uint8_t first = 0;

  void take(CellArt& art, uint8_t byte) {
    if (state == kCounter) {
      state = static_cast<State>(kPairs + (byte >> 6));
      left = (byte & 0x3Fu) + 1;
      haveFirst = false;
      return;
    }
    // Each form starts with a byte of its own: the character of the pair, the one repeated,
    // or the attribute repeated.
    if (!haveFirst) {
      first = byte;
      haveFirst = true;
      return;
    }
    switch (state) {
      case kPairs:  // character, attribute, as many times
        putCell(art, first, byte);
        haveFirst = false;
        break;
      case kSameGlyph:  // the character, then an attribute for each cell
        putCell(art, first, byte);
        break;
      case kSameAttribute:  // the attribute, then a character for each cell
        putCell(art, byte, first);
        break;
      default:  // kSamePair: one pair for all the cells
        for (; left > 1; --left) putCell(art, first, byte);
        putCell(art, first, byte);
        break;
    }
    if (--left == 0) state = kCounter;
  }
};

}  // namespace

ReadOutcome readXBinArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                        const ArtOptions& options) {
  uint8_t header[kHeaderSize];
  size_t got;
  if (!readArtBytes(bytes, 0, header, kHeaderSize, &got)) return ReadOutcome::kReadError;
  if (got < kHeaderSize || typeBySignature(header, got) != ArtType::kXBin) {
    read.problem = "it is no XBin file: it does not start with an XBin header";
    return ReadOutcome::kFormatError;
  }
  uint16_t width = twoBytes(header + 5);
  uint16_t height = twoBytes(header + 7);
  uint8_t fontHeight = header[9];
  uint8_t flags = header[10];
  bool hasFont = (flags & kFontFlag) != 0;
  if (hasFont && (fontHeight == 0 || fontHeight > kMostFontHeight)) {
    read.problem = "its font is " + std::to_string(fontHeight) + " pixels high, not 1 to 32";
    return ReadOutcome::kFormatError;
  }

  CellArt art;
  startCellArt(art, screen, width, options, read);
  read.columnsIgnored = options.columns != 0;
  read.ice = (flags & kNonBlinkFlag) != 0;
  uint64_t at = kHeaderSize;
  art.palette = pcPalette(read.ice);
  if ((flags & kPaletteFlag) != 0) {
    uint8_t rgb[kPaletteSize];
    if (!readArtBytes(bytes, at, rgb, kPaletteSize, &got)) return ReadOutcome::kReadError;
    if (got < kPaletteSize) {
      read.problem = "it ends in its palette";
      return ReadOutcome::kFormatError;
    }
    art.palette = paletteOf6Bits(rgb, read.ice);
    at += kPaletteSize;
  }
  if (hasFont) {
    size_t glyphs = (flags & k512Flag) != 0 ? 512 : 256;
    std::vector<uint8_t> font(glyphs * fontHeight);
    if (!readArtBytes(bytes, at, font.data(), font.size(), &got)) return ReadOutcome::kReadError;
    if (got < font.size()) {
      read.problem = "it ends in its font";
      return ReadOutcome::kFormatError;
    }
    read.ownFont = takeFont(art, font.data(), fontHeight, glyphs);
    read.font512 = art.font512;
    at += font.size();
  }
  setCellRows(art, width == 0 ? 0 : height);

  bool compressed = (flags & kCompressFlag) != 0;
  Runs runs;
  RawPairs pairs;
  bool streamed = streamArtBytes(bytes, at, [&](const uint8_t* data, size_t count) {
    if (!compressed) {
      pairs.take(art, data, count);
      return;
    }
    for (size_t i = 0; i < count; ++i) runs.take(art, data[i]);
  });
  if (!streamed) return ReadOutcome::kReadError;
  endCellArt(art, pairs.haveGlyph);
  return ReadOutcome::kRead;
}

}  // namespace irtl::ansi
