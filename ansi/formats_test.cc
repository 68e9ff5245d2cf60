// The readers of the formats besides ANSI, each on small files written from its format's
// description (art_files_for_test.h): the cells they draw, worked out by hand from the bytes,
// what they count, and every conversion compiled and shown cell for cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ansi/art_files_for_test.h"
#include "ansi/art_reader.h"
#include "ansi/cells_for_test.h"
#include "ansi/drawn_art_for_test.h"
#include "platform/forwarding_platform.h"
#include "platform/memory_platform.h"
#include "platform/scoped_block.h"

namespace irtl::ansi {
namespace {

// The conversion compiles without a warning and shows the art's cells.
void expectRoundTrip(const Drawn& drawn) {
  RoundTrip trip = roundTrip(*drawn.screen, drawn.read.sauce);
  EXPECT_TRUE(trip.compiled) << trip.source;
  EXPECT_EQ(trip.difference, "") << trip.source;
}

void expectTally(const Tally& tally, uint64_t count, uint64_t line, uint64_t column) {
  EXPECT_EQ(tally.count, count);
  if (count != 0) {
    EXPECT_EQ(tally.first.line, line);
    EXPECT_EQ(tally.first.column, column);
  }
}

TEST(BinArt, TakesItsWidthFromTheOptionsTheRecordOr160) {
  // Six cells: at 160 columns one row; the record's file type 2 makes rows of 4; --columns 3.
  const std::string six = pairs("ABCDEF", 0x1F);
  Drawn plain = draw("a.bin", six);
  ASSERT_EQ(plain.outcome, ReadOutcome::kRead);
  EXPECT_EQ(plain.read.type, ArtType::kBin);
  EXPECT_EQ(plain.screen->columns, 160u);
  EXPECT_EQ(plain.screen->rows, 1u);
  EXPECT_EQ(plain.cells(0, 0, 6), six);

  SauceFields record;
  record.dataType = 5;
  record.fileType = 2;
  Drawn sauced = draw("a.bin", six + sauceTail(record));
  EXPECT_EQ(sauced.screen->columns, 4u);
  EXPECT_EQ(sauced.cells(0, 0, 4), pairs("ABCD", 0x1F));
  EXPECT_EQ(sauced.cells(1, 0, 2), pairs("EF", 0x1F));
  EXPECT_EQ(sauced.screen->rows, 2u);  // the 0x1A before the record is no cell
  expectRoundTrip(sauced);

  ArtOptions three;
  three.columns = 3;
  Drawn given = draw("a.bin", six + sauceTail(record), three);
  EXPECT_EQ(given.cells(1, 0, 3), pairs("DEF", 0x1F));
  EXPECT_FALSE(given.read.columnsIgnored);
}

TEST(BinArt, CountsCellsPastTheColumnsShownAndAPairCutShort) {
  // 81 cells of 82 columns: the 81st is past column 80; shown from column 2, the first is
  // outside too. A lone last byte is a cell cut short.
  ArtOptions wide;
  wide.columns = 82;
  std::string cells = pairs(std::string(81, 'x'), 0x07);
  Drawn drawn = draw("a.bin", cells + "y", wide);
  expectTally(drawn.tally(kCellsOutside), 1, 1, 81);
  expectTally(drawn.tally(kCellsCutShort), 1, 1, 82);
  EXPECT_TRUE(drawn.screen->cellPlaces);
  expectRoundTrip(drawn);

  wide.left = 1;
  Drawn shifted = draw("a.bin", cells, wide);
  EXPECT_EQ(shifted.cells(0, 0, 1), pairs("x", 0x07));
  expectTally(shifted.tally(kCellsOutside), 1, 1, 1);
}

TEST(BinArt, BitSevenIsBrightWithTheRecordsIceFlag) {
  SauceFields record;
  record.dataType = 5;
  record.fileType = 40;
  record.flags = 0x01;
  Drawn drawn = draw("a.bin", pairs("A", 0x9F) + sauceTail(record));
  EXPECT_TRUE(drawn.read.sauce.ice);
  EXPECT_EQ(drawn.cells(0, 0, 1), pairs("A", 0x9F));
}

// Rows of the XBin description's examples, 7 cells each (capitals the characters, small
// letters their attributes): what each compression writes, and the cells it gives.
TEST(XBinArt, DecompressesTheFourKindsOfRun) {
  auto row = [](std::string_view glyphs, std::string_view attributes) {
    std::string out;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      out.push_back(glyphs[i]);
      out.push_back(attributes[i]);
    }
    return out;
  };
  XBinParts parts;
  parts.width = 7;
  parts.height = 4;
  parts.flags = 0x04;
  parts.cells = std::string("\x06") + "AaBbCcDdEeFfGg"  // [00,6]: seven pairs
                + "\x46" + "Aabcdefg"                   // [01,6]: one character
                + "\x86" + "aABCDEFG"                   // [10,6]: one attribute, first
                + "\xC6" + "Aa";                        // [11,6]: one pair seven times
  Drawn drawn = draw("a.xb", xbinFile(parts));
  ASSERT_EQ(drawn.outcome, ReadOutcome::kRead);
  EXPECT_EQ(drawn.read.type, ArtType::kXBin);
  EXPECT_EQ(drawn.cells(0, 0, 7), row("ABCDEFG", "abcdefg"));
  EXPECT_EQ(drawn.cells(1, 0, 7), row("AAAAAAA", "abcdefg"));
  EXPECT_EQ(drawn.cells(2, 0, 7), row("ABCDEFG", "aaaaaaa"));
  EXPECT_EQ(drawn.cells(3, 0, 7), row("AAAAAAA", "aaaaaaa"));
  EXPECT_EQ(drawn.screen->rows, 4u);
  for (TallyKind kind : {kCellsCutShort, kCellsPastEnd}) EXPECT_EQ(drawn.tally(kind).count, 0u);
  expectRoundTrip(drawn);

  // Read a byte at a time, the runs straddle every read.
  Drawn bytewise = draw("a.xb", xbinFile(parts), {}, 1);
  for (uint32_t r = 0; r < 4; ++r) EXPECT_EQ(bytewise.cells(r, 0, 7), drawn.cells(r, 0, 7));
}

TEST(XBinArt, CountsCellsTheHeaderGivesAndTheFileLacksOrExceeds) {
  XBinParts shortOne;
  shortOne.width = 3;
  shortOne.height = 3;
  shortOne.cells = pairs("ABCD", 0x07);
  Drawn lacking = draw("a.xb", xbinFile(shortOne));
  EXPECT_EQ(lacking.screen->rows, 3u);  // the header's rows, the missing ones blank
  expectTally(lacking.tally(kCellsCutShort), 5, 2, 2);
  expectRoundTrip(lacking);

  XBinParts longOne;
  longOne.width = 2;
  longOne.height = 1;
  longOne.cells = pairs("AB CD", 0x07);  // the blank after the last row is no loss
  Drawn exceeding = draw("a.xb", xbinFile(longOne));
  EXPECT_EQ(exceeding.screen->rows, 1u);
  expectTally(exceeding.tally(kCellsPastEnd), 2, 2, 2);
}

TEST(XBinArt, ShowsItsPaletteInPcColoursAndCountsTheOnesThatAreNot) {
  // Colour 1 is red exactly, colour 4 a blue of (0, 0, 255): nearest PC blue, but not it.
  std::string palette = pcPalette6Bits();
  palette.replace(3, 3, std::string("\x2A\x00\x00", 3));
  palette.replace(12, 3, std::string("\x00\x00\x3F", 3));
  XBinParts parts;
  parts.width = 4;
  parts.palette = palette;
  parts.cells = pairs("a", 0x01) + pairs(" ", 0x40) + pairs("b", 0x14) + pairs(" ", 0x04);
  Drawn drawn = draw("a.xb", xbinFile(parts));
  EXPECT_EQ(drawn.cells(0, 0, 4),
            pairs("a", 0x04) + pairs(" ", 0x10) + pairs("b", 0x41) + pairs(" ", 0x01));
  // The blank in a foreground that is no PC colour shows none.
  expectTally(drawn.tally(kForeignColours), 2, 1, 2);
  expectRoundTrip(drawn);
}

TEST(XBinArt, IceColoursAndTheBrightBackgroundOfItsPalette) {
  // With iCE colours a background of 8 to 15 is bit 7; without, bit 7 blinks and a palette
  // colour that maps to a bright PC colour is shown bright (bit 7) as ANSI art's is.
  XBinParts parts;
  parts.width = 1;
  parts.flags = 0x08;
  parts.cells = pairs("A", 0x9F);
  Drawn ice = draw("a.xb", xbinFile(parts));
  EXPECT_TRUE(ice.read.ice);
  EXPECT_EQ(ice.cells(0, 0, 1), pairs("A", 0x9F));

  std::string palette = pcPalette6Bits();
  palette.replace(3, 3, std::string("\x15\x15\x3F", 3));  // colour 1 as light blue
  parts.flags = 0;
  parts.palette = palette;
  parts.cells = pairs("A", 0x1F);
  Drawn blinking = draw("a.xb", xbinFile(parts));
  EXPECT_FALSE(blinking.read.ice);
  EXPECT_EQ(blinking.cells(0, 0, 1), pairs("A", 0x9F));
}

TEST(XBinArt, CountsTheGlyphsItsOwnFontDrawsOtherwise) {
  std::string font = pcFont();
  font['A' * 16 + 3] = static_cast<char>(0xFF);
  XBinParts parts;
  parts.width = 4;
  parts.font = font;
  parts.cells = pairs("BABA", 0x07);
  Drawn drawn = draw("a.xb", xbinFile(parts));
  EXPECT_TRUE(drawn.read.ownFont);
  EXPECT_FALSE(drawn.read.font512);
  expectTally(drawn.tally(kForeignGlyphs), 2, 1, 2);

  // The PC font itself is no loss; a font of another height differs in every glyph it draws.
  parts.font = pcFont();
  EXPECT_FALSE(draw("a.xb", xbinFile(parts)).read.ownFont);
  parts.fontHeight = 8;
  parts.font = std::string(256 * 8, '\x18');
  EXPECT_EQ(draw("a.xb", xbinFile(parts)).tally(kForeignGlyphs).count, 4u);

  // Of 512 characters, bit 3 of the attribute takes the glyph from the second 256.
  std::string both = pcFont() + pcFont();
  both[(256 + 'B') * 16] = '\x01';
  parts.fontHeight = 16;
  parts.flags = 0x10;
  parts.font = both;
  parts.cells = pairs("B", 0x07) + pairs("B", 0x0F) + pairs("A", 0x0F);
  Drawn wide = draw("a.xb", xbinFile(parts));
  EXPECT_TRUE(wide.read.font512);
  expectTally(wide.tally(kForeignGlyphs), 1, 1, 2);
}

TEST(XBinArt, RefusesWhatIsNoXBin) {
  ArtOptions asXBin;
  asXBin.type = ArtType::kXBin;
  Drawn notOne = draw("a.ans", "XBIX\x1A........", asXBin);
  EXPECT_EQ(notOne.outcome, ReadOutcome::kFormatError);
  EXPECT_EQ(notOne.read.problem, "it is no XBin file: it does not start with an XBin header");
  XBinParts parts;
  parts.font = "tiny";
  EXPECT_EQ(draw("a.xb", xbinFile(parts)).read.problem, "it ends in its font");
  parts.fontHeight = 33;
  EXPECT_EQ(draw("a.xb", xbinFile(parts)).read.problem, "its font is 33 pixels high, not 1 to 32");
}

TEST(PcBoardArt, ColourCodesMacrosAndTheTextBetween) {
  struct Case {
    std::string art;
    std::string row;  // the first row's cells
  };
  const Case cases[] = {
      // The background's digit first; 8 to F blink (bit 7); lower-case digits too.
      {"@X1FHi@X9fa", pairs("Hi", 0x1F) + pairs("a", 0x9F)},
      // Other macros, a lone @, and @X without two hex digits are text.
      {"@USER@ @ @XZ!", pairs("@USER@ @ @XZ!", 0x07)},
      // @POS:nn@ moves to column nn; @CLS@ clears.
      {"ab@POS:5@c", pairs("ab", 0x07) + pairs("  ", 0x07) + pairs("c", 0x07)},
      {"ab@CLS@cd", pairs("cd", 0x07)},
      // ANSI's escapes stand beside the codes.
      {"\x1B[31mr@X2Eg\x1B[0mw", pairs("r", 0x04) + pairs("g", 0x2E) + pairs("w", 0x07)},
      // An @ inside an escape sequence is its final byte, not a macro.
      {"a\x1B[@X1Fb", pairs("aX1Fb", 0x07)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    size_t cells = c.row.size() / 2;
    Drawn whole = draw("a.pcb", c.art);
    ASSERT_EQ(whole.outcome, ReadOutcome::kRead);
    EXPECT_EQ(whole.read.type, ArtType::kPcBoard);
    EXPECT_EQ(whole.cells(0, 0, static_cast<uint32_t>(cells)), c.row);
    expectRoundTrip(whole);
    // Reads of any size cut the macros anywhere.
    for (size_t readSize : {1, 2, 3, 5}) {
      Drawn cut = draw("a.pcb", c.art, {}, readSize);
      EXPECT_EQ(cut.cells(0, 0, static_cast<uint32_t>(cells)), c.row) << readSize;
    }
  }
}

TEST(PcBoardArt, PlacesAreLinesOfTheFile) {
  Drawn drawn = draw("a.pcb", "one\r\ntwo@CLS@x\x1B[9z");
  EXPECT_FALSE(drawn.screen->cellPlaces);
  expectTally(drawn.tally(kRowsMacroCleared), 2, 2, 4);
  expectTally(drawn.tally(kSkippedSequences), 1, 2, 10);
  EXPECT_EQ(drawn.tally(kRowsCleared).count, 0u);

  // A 24-bit colour is counted where it is drawn; a code's attribute is PC colours exactly.
  Drawn coloured = draw("a.pcb", "\r\n\x1B[38;2;1;2;3mab@X1Fc");
  expectTally(coloured.tally(kForeignColours), 2, 2, 14);
}

TEST(TundraArt, CommandsColoursAndPlaces) {
  std::string body = "x" + tundraForeground('A', 0xFFFF55) + tundraBackground('B', 0x0000AA) +
                     tundraBoth('C', 0xAAAAAA, 0xAA0000) + "D" + tundraPlace(2, 5) + "P";
  Drawn drawn = draw("a.tnd", tundraFile(body));
  ASSERT_EQ(drawn.outcome, ReadOutcome::kRead);
  EXPECT_EQ(drawn.read.type, ArtType::kTundra);
  // Black on black before the first colour; each command draws its glyph.
  EXPECT_EQ(drawn.cells(0, 0, 5),
            pairs("x", 0x00) + pairs("A", 0x0E) + pairs("B", 0x1E) + pairs("CD", 0x47));
  EXPECT_EQ(drawn.cells(2, 5, 1), pairs("P", 0x47));
  EXPECT_EQ(drawn.tally(kForeignColours).count, 0u);
  EXPECT_FALSE(drawn.read.ice);
  expectRoundTrip(drawn);
}

TEST(TundraArt, ColoursThatAreNoPcColoursAndBrightBackgrounds) {
  std::string body = "ab" + tundraBoth('c', 0xAAAAAA, 0x1010C0) + tundraBackground('d', 0x5555FF);
  Drawn drawn = draw("a.tnd", tundraFile(body));
  // (0x10, 0x10, 0xC0) is nearest to blue; light blue is bit 7.
  EXPECT_EQ(drawn.cells(0, 2, 2), pairs("c", 0x17) + pairs("d", 0x97));
  expectTally(drawn.tally(kForeignColours), 1, 1, 3);
  EXPECT_TRUE(drawn.read.ice);
}

TEST(TundraArt, EveryOtherByteIsAGlyphAndRowsWrap) {
  ArtOptions forty;
  forty.columns = 40;
  std::string body = tundraForeground('>', 0xAAAAAA) + "\r\n" + std::string(37, '-') + "w";
  Drawn drawn = draw("a.tnd", tundraFile(body), forty);
  EXPECT_EQ(drawn.cells(0, 0, 3), pairs(">\r\n", 0x07));
  expectTally(drawn.tally(kControlGlyphs), 2, 1, 2);
  EXPECT_EQ(drawn.cells(1, 0, 1), pairs("w", 0x07));
  expectRoundTrip(drawn);

  Drawn outside = draw("a.tnd", tundraFile(tundraPlace(70000, 3) + "a" + tundraPlace(0, 80) + "b"));
  expectTally(outside.tally(kPlacesOutside), 2, 1, 1);
  EXPECT_EQ(outside.cells(kMaxAnsiRows - 1, 3, 1), pairs("a", 0x00));
  EXPECT_EQ(outside.cells(0, 79, 1), pairs("b", 0x00));
}

TEST(TundraArt, RefusesWhatHasNoHeader) {
  ArtOptions asTundra;
  asTundra.type = ArtType::kTundra;
  EXPECT_EQ(draw("a.ans", "\x18TUNDRA25", asTundra).outcome, ReadOutcome::kFormatError);
}

TEST(ArtWorxArt, ColoursThroughTheEgaRegistersAndIce) {
  // Colour 6 is the EGA's colour 20; the colours between are not used (here a decoy green).
  std::string palette = egaPalette(pcPalette6Bits(), 0x15);
  std::string cells = pairs("A", 0x06) + pairs("B", 0x9F) + pairs(std::string(79, 'c'), 0x1E);
  Drawn drawn = draw("a.adf", adfFile(palette, pcFont(), cells));
  ASSERT_EQ(drawn.outcome, ReadOutcome::kRead);
  EXPECT_EQ(drawn.read.type, ArtType::kArtWorx);
  EXPECT_TRUE(drawn.read.ice);
  EXPECT_FALSE(drawn.read.ownFont);
  EXPECT_EQ(drawn.cells(0, 0, 2), pairs("A", 0x06) + pairs("B", 0x9F));
  EXPECT_EQ(drawn.cells(1, 0, 1), pairs("c", 0x1E));  // 80 cells to a row
  EXPECT_EQ(drawn.tally(kForeignColours).count, 0u);
  expectRoundTrip(drawn);

  palette.replace(20 * 3, 3, std::string("\x00\x3F\x00", 3));
  Drawn green = draw("a.adf", adfFile(palette, pcFont(), cells));
  EXPECT_EQ(green.cells(0, 0, 1), pairs("A", 0x02));
  expectTally(green.tally(kForeignColours), 1, 1, 1);
}

TEST(ArtWorxArt, RefusesAFileTooShortForItsPaletteAndFont) {
  Drawn drawn = draw("a.adf", std::string(4288, '\0'));
  EXPECT_EQ(drawn.outcome, ReadOutcome::kFormatError);
  EXPECT_EQ(drawn.read.problem, "it is too short for an ArtWorx file's palette and font");
}

TEST(IceDrawArt, RowsRunsAndTheFontAndPaletteAtTheEnd) {
  // x2 = 3: rows of 4. The pair (1, 0) starts a run: its count, a byte not used, the pair.
  std::string cells = pairs("ABCDE", 0x9F) + std::string("\x01\x00\x03\x01Z\x1E", 6);
  std::string font = pcFont();
  font['Z' * 16 + 8] ^= 0x01;
  std::string palette = pcPalette6Bits();
  Drawn drawn = draw("a.idf", idfFile(3, 1, cells, font, palette));
  ASSERT_EQ(drawn.outcome, ReadOutcome::kRead);
  EXPECT_EQ(drawn.read.type, ArtType::kIceDraw);
  EXPECT_TRUE(drawn.read.ice);
  EXPECT_EQ(drawn.screen->columns, 4u);
  EXPECT_EQ(drawn.cells(0, 0, 4), pairs("ABCD", 0x9F));
  EXPECT_EQ(drawn.cells(1, 0, 4), pairs("E", 0x9F) + pairs("ZZZ", 0x1E));
  EXPECT_TRUE(drawn.read.ownFont);
  expectTally(drawn.tally(kForeignGlyphs), 3, 2, 2);
  expectRoundTrip(drawn);

  // The font and the palette are found before the record.
  SauceFields record;
  record.dataType = 0;
  Drawn sauced = draw("a.idf", idfFile(3, 1, cells, font, palette) + sauceTail(record));
  EXPECT_EQ(sauced.cells(1, 0, 4), drawn.cells(1, 0, 4));
}

TEST(IceDrawArt, RefusesAFileTooShortOrWithoutItsId) {
  EXPECT_EQ(draw("a.idf", idfFile(79, 0, "", "", "")).read.problem,
            "it is too short for an iCE Draw file's font and palette");
  ArtOptions asIdf;
  asIdf.type = ArtType::kIceDraw;
  EXPECT_EQ(draw("a.ans", std::string(5000, 'x'), asIdf).read.problem,
            "it is no iCE Draw file: it does not start with 0x04 and 1.4");
}

TEST(ArtFromAPipe, TheSignatureOrTypeHoldsTheWholeInput) {
  XBinParts parts;
  parts.width = 2;
  parts.cells = pairs("AB", 0x1F);
  Drawn xbin = draw("", xbinFile(parts), {}, 3, true);
  EXPECT_EQ(xbin.read.type, ArtType::kXBin);
  EXPECT_EQ(xbin.cells(0, 0, 2), pairs("AB", 0x1F));

  ArtOptions asBin;
  asBin.type = ArtType::kBin;
  asBin.columns = 2;
  Drawn bin = draw("", pairs("ABCD", 0x2E), asBin, 0, true);
  EXPECT_EQ(bin.cells(1, 0, 2), pairs("CD", 0x2E));

  // ANSI from a pipe is read as before; a record naming another format is said.
  SauceFields record;
  record.dataType = 5;
  record.fileType = 1;
  Drawn ansi = draw("", "hi" + sauceTail(record), {}, 0, true);
  EXPECT_EQ(ansi.read.type, ArtType::kAnsi);
  EXPECT_TRUE(ansi.read.typeIgnored);
  EXPECT_EQ(ansi.cells(0, 0, 2), pairs("hi", 0x07));
}

// Fails the `failing`th read or positioning (from 1; 0: none) with ENXIO; counts the calls.
class FailingCall final : public ForwardingPlatform {
 public:
  FailingCall(Platform& real, bool seeks, size_t failing)
      : ForwardingPlatform(real), seeks_(seeks), failing_(failing) {}
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override {
    if (!seeks_ && ++calls == failing_) return {0, true, ENXIO};
    return ForwardingPlatform::read(handle, buffer, size);
  }
  SeekResult seekFromStart(Handle handle, uint64_t offset) override {
    if (seeks_ && ++calls == failing_) return {false, 0, ENXIO};
    return ForwardingPlatform::seekFromStart(handle, offset);
  }
  size_t calls = 0;

 private:
  bool seeks_;
  size_t failing_;
};

// Whichever read or positioning of the art fails, in the SAUCE record, the signature or a
// format's reader, the read ends with the system's reason for it.
TEST(ArtOfEveryFormat, AReadThatFailsGivesItsReason) {
  XBinParts parts;
  parts.width = 2;
  parts.palette = pcPalette6Bits();
  parts.font = pcFont();
  parts.cells = pairs("XB", 0x1E);
  SauceFields record;
  const std::string idfCells = pairs("ABCDE", 0x9F);
  const std::pair<const char*, std::string> files[] = {
      {"a.bin", pairs("BIN", 0x07) + sauceTail(record)},
      {"a.xb", xbinFile(parts)},
      {"a.pcb", "@X1FHi"},
      {"a.tnd", tundraFile("x" + tundraPlace(2, 5) + "P")},
      {"a.adf", adfFile(egaPalette(pcPalette6Bits()), pcFont(), pairs("AB", 0x06))},
      {"a.idf", idfFile(3, 1, idfCells, pcFont(), pcPalette6Bits())},
      {"a.ans", "\x1B[1mhi" + sauceTail(record)},
  };
  for (const auto& [name, bytes] : files) {
    for (bool seeks : {false, true}) {
      SCOPED_TRACE(std::string(name) + (seeks ? ", a positioning" : ", a read"));
      MemoryPlatform memory;
      memory.addFile(name, bytes);
      std::string_view file = name;
      auto drawWith = [&](size_t failing, ArtRead& read, size_t* calls) {
        FailingCall platform(memory, seeks, failing);
        Handle handle = memory
                            .openForReading(reinterpret_cast<const uint8_t*>(file.data()),
                                            file.size(), OpenMode::kRegularOnly)
                            .handle;
        ScopedBlock block(memory);
        auto screen = std::make_unique<AnsiScreen>();
        ReadOutcome outcome = readArt(platform, handle, block.bytes, *screen, read, {}, file);
        memory.close(handle);
        *calls = platform.calls;
        return outcome;
      };
      ArtRead whole;
      size_t calls = 0;
      ASSERT_EQ(drawWith(0, whole, &calls), ReadOutcome::kRead);
      size_t failed = 0;
      // The first positioning asks whether the file can be positioned at all: a file that
      // cannot is read as a pipe is.
      for (size_t failing = seeks ? 2 : 1; failing <= calls; ++failing) {
        ArtRead read;
        size_t made = 0;
        ReadOutcome outcome = drawWith(failing, read, &made);
        EXPECT_EQ(outcome, ReadOutcome::kReadError) << failing;
        EXPECT_EQ(read.reason, ENXIO) << failing;
        ++failed;
      }
      EXPECT_GE(failed, 1u);
    }
  }
}

}  // namespace
}  // namespace irtl::ansi
