// ANSI art written by irtlview --ans, read back: by the ANSI screen of ans2irtl, cell for cell
// over the rows of the pictures, and converted by ans2irtl, compiled by irtc and shown, for
// every page of the shipped examples and for generated screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ansi/ans2irtl.h"
#include "ansi/ansi_screen.h"
#include "ansi/art_reader.h"
#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "platform/memory_platform.h"
#include "screen/ansi_art.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"
#include "viewer/process_for_test.h"

namespace irtl {
namespace {

// The cells of a screen, row by row, as the display-file screen and the ANSI screen hold them.
struct Cells {
  uint32_t rows = 0;
  std::vector<screen::Cell> cells;  // glyph and attribute only
};

// The first `rows` rows (0: all) of `grid`.
Cells cellsOf(const screen::CellRows& grid, uint32_t rows = 0, uint32_t width = screen::kColumns) {
  Cells taken;
  taken.rows = rows != 0 ? rows : grid.rows;
  for (uint32_t row = 0; row < taken.rows; ++row) {
    for (uint32_t column = 0; column < width; ++column) {
      screen::Cell cell = screen::cellAt(grid, row, column);
      cell.style = 0;
      taken.cells.push_back(cell);
    }
  }
  return taken;
}

// "" when equal, else where they first differ.
std::string difference(const Cells& want, const Cells& got) {
  if (want.rows != got.rows) {
    return std::to_string(want.rows) + " rows, read back " + std::to_string(got.rows);
  }
  for (size_t i = 0; i < want.cells.size(); ++i) {
    if (!(want.cells[i] == got.cells[i])) {
      return "row " + std::to_string(i / 80 + 1) + " column " + std::to_string(i % 80 + 1) + ": " +
             std::to_string(want.cells[i].glyph) + "/" + std::to_string(want.cells[i].attribute) +
             ", read back " + std::to_string(got.cells[i].glyph) + "/" +
             std::to_string(got.cells[i].attribute);
    }
  }
  return {};
}

// The pages of a display file, the rows of their pictures: the screen at each pause and at the
// end, down to its last row written.
std::vector<Cells> pagesOf(std::string_view file) {
  screen::ViewSettings settings;
  settings.stopAtPause = true;
  auto source = std::make_unique<display::ByteSource>();
  display::startSourceOver(*source, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  display::Decoder decoder;
  display::startDecoder(decoder, *source);
  auto shown = std::make_unique<screen::Screen>();
  screen::startScreen(*shown, settings);
  std::vector<Cells> pages;
  display::Item item;
  while (display::nextItem(decoder, item) == display::DecodeResult::kItem) {
    screen::applyItem(*shown, item);
    if (shown->stopped) {
      pages.push_back(cellsOf(*shown, screen::pictureRows(*shown)));
      screen::resumeScreen(*shown);
    }
  }
  pages.push_back(cellsOf(*shown, screen::pictureRows(*shown)));
  return pages;
}

// What the art cannot hold is a blank; what a display file cannot show, too (ans2irtl).
Cells asArtHoldsThem(Cells cells, bool displayFile) {
  for (screen::Cell& cell : cells.cells) {
    if (screen::hiddenInAnsiArt(cell.glyph) || (displayFile && !screen::showsAsGlyph(cell.glyph))) {
      cell.glyph = ' ';
    }
  }
  return cells;
}

Cells readBack(const std::string& art) {
  MemoryPlatform platform;
  platform.addFile("page.ans", art);
  OpenResult opened = platform.openForReading(reinterpret_cast<const uint8_t*>("page.ans"), 8,
                                              OpenMode::kAnyReadable);
  auto block = std::make_unique<uint8_t[]>(kBlockSize);
  auto screen = std::make_unique<ansi::AnsiScreen>();
  ansi::ArtRead read;
  EXPECT_EQ(ansi::readArt(platform, opened.handle, block.get(), *screen, read),
            ansi::ReadOutcome::kRead);
  platform.close(opened.handle);
  EXPECT_EQ(screen->width, 80u) << "the record's width";
  // A glyph in the last column of the last row takes the cursor to a row of its own, which
  // holds nothing.
  return cellsOf(*screen, std::max<uint32_t>(screen->drawnRows, 1));
}

Cells throughAns2irtl(const std::string& art) {
  MemoryPlatform platform;
  platform.addFile("page.ans", art);
  testkit::Arguments arguments("ans2irtl", {"page.ans", "page.irt"});
  EXPECT_EQ(runAnsiConverter(platform, arguments.argc(), arguments.argv()), kAnsiConverted);
  const std::string* source = platform.file("page.irt");
  if (source == nullptr) return {};
  screen::ViewSettings settings;
  auto shown = std::make_unique<screen::Screen>();
  testkit::showIrtl(*shown, settings, *source);
  return cellsOf(*shown, screen::pictureRows(*shown));
}

// irtlview --ans of the display file `display`, page by page, read back both ways.
void checkRoundTrips(const std::string& display, const std::string& what) {
  MemoryPlatform platform;
  platform.addFile("in.bin", display);
  testkit::Arguments arguments("irtlview", {"in.bin", "--ans", "out.ans"});
  ASSERT_EQ(runViewer(platform, arguments.argc(), arguments.argv()), kViewed)
      << what << ": " << platform.stderrBytes();
  std::vector<Cells> pages = pagesOf(display);
  size_t written = 0;
  for (uint32_t page = 1; page <= pages.size(); ++page) {
    std::string name = page == 1 ? "out.ans" : "out-" + std::to_string(page) + ".ans";
    const std::string* art = platform.file(name);
    if (art == nullptr) continue;  // a page dropped by the page rules
    ++written;
    SCOPED_TRACE(what + ", page " + std::to_string(page));
    EXPECT_EQ(difference(asArtHoldsThem(pages[page - 1], false), readBack(*art)), "");
    EXPECT_EQ(difference(asArtHoldsThem(pages[page - 1], true), throughAns2irtl(*art)), "");
  }
  EXPECT_GE(written, 1u) << what;
}

TEST(AnsExport, TheShippedExamplesReadBackCellForCell) {
  for (const char* example : {"welcome.irt", "main_menu.irt", "cursor.irt", "menu_items.irt"}) {
    MemoryPlatform platform;
    for (const char* file : {"welcome.irt", "main_menu.irt", "cursor.irt", "menu_items.irt",
                             "footer.txt", "menu.ans"}) {
      platform.addFile(file, viewer::readWhole(std::string(IRTL_EXAMPLES_DIR "/") + file));
    }
    std::string tail = std::string(example) + " out.bin";
    ASSERT_EQ(runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size()),
              kExitCompleted)
        << example;
    checkRoundTrips(*platform.file("out.bin"), example);
  }
}

// Screens of every kind of item: text and the glyphs a display file shows, colours with
// bit 7, line ends, cursor moves, clears, fields, runs.
std::string generatedSource(uint32_t seed) {
  static const char* const kPieces[] = {
      "Hello",
      "[[",
      "\xB0\xB1\xB2\xDB",
      "[27][26][14]",
      "[cr][lf]",
      "\r\n",
      "[tab]",
      "[8]",
      "[cleol]",
      "[up]",
      "[down]",
      "[left]",
      "[right]",
      "[blink]",
      "[user]",
      "[pause]",
      "[locate][3][70]",
      "[locate][1][80]",
      "[cls]",
      "------",
      "[white on blue]",
      "[yellow on red]",
      "[gray]",
      "[lightcyan]",
      "[22][1][16][140]",
      "[22][1][255]",
  };
  std::string bytes = testkit::pseudoRandomBytes(60, seed);
  std::string source;
  for (char byte : bytes) {
    source += kPieces[static_cast<uint8_t>(byte) % std::size(kPieces)];
  }
  return source;
}

TEST(AnsExport, GeneratedScreensReadBackCellForCell) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    std::string source = generatedSource(seed);
    checkRoundTrips(testkit::compileIrtl(source), "seed " + std::to_string(seed) + ": " + source);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace irtl
