#include "picture/png.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "picture/loader_text.h"

namespace irtl::picture {

namespace {

constexpr uint8_t kWhiteOnBlack = 0x0F;
constexpr uint8_t kBit7 = 0x80;

using Loader = int (*)(ansilove_ctx*, ansilove_options*);

#if IRTL_PICTURES
constexpr uint8_t kTransparentMode = ANSILOVE_MODE_TRANSPARENT;

// Cells as one of the library's loaders takes them: as ANSI text, or in the binary form (a glyph
// byte and an attribute byte each). `ice` is the loader's own: the ANSI text gives a bright
// background with its iCE colours on.
Drawn draw(const AnsiloveLibrary& library, Loader load, const std::vector<uint8_t>& cells,
           int16_t columns, uint8_t mode, const DrawingOptions& drawing, bool ice,
           screen::TextSink& out) {
  ansilove_ctx context;
  ansilove_options options;
  if (library.init(&context, &options) != 0) return Drawn::kFailed;
  // The library reads its input from the context's buffer; what init put there goes back
  // before clean, which releases only what the library itself took.
  uint8_t* initial = context.buffer;
  context.buffer = const_cast<uint8_t*>(cells.data());
  context.length = cells.size();
  options.columns = columns;
  options.font = drawing.font;
  options.bits = drawing.bits;
  options.dos = drawing.dosAspect;
  // The library scales only by a factor of 2 and more.
  options.scale_factor = drawing.scale > 1 ? drawing.scale : 0;
  options.icecolors = ice;
  options.mode = mode;
  int drawn = load(&context, &options);
  context.buffer = initial;
  Drawn result = Drawn::kDrawn;
  if (drawn != 0 || context.png.buffer == nullptr || context.png.length <= 0) {
    result = context.error == ANSILOVE_MEMORY_ERROR || context.error == ANSILOVE_GD_ERROR
                 ? Drawn::kNoMemory
                 : Drawn::kFailed;
  } else {
    out.put(std::string_view(reinterpret_cast<const char*>(context.png.buffer),
                             static_cast<size_t>(context.png.length)));
  }
  library.clean(&context);
  return result;
}
#else
constexpr uint8_t kTransparentMode = 0;

// A build without pictures never has the library loaded, so nothing reaches here.
Drawn draw(const AnsiloveLibrary&, Loader, const std::vector<uint8_t>&, int16_t, uint8_t,
           const DrawingOptions&, bool, screen::TextSink&) {
  return Drawn::kFailed;
}
#endif

uint32_t rowsToDraw(const screen::Screen& shown, const DrawingOptions& options) {
  return std::min(screen::pictureRows(shown), maxPictureRows(options));
}

}  // namespace

uint32_t maxPictureRows(const DrawingOptions& options) {
  uint32_t rowHeight = fontOf(options.font).rowHeight;
  uint64_t most = kMaxPictureHeight / options.scale;
  if (!options.dosAspect) return static_cast<uint32_t>(most / rowHeight);
  // floor(rows * height * 1.35) <= most
  return static_cast<uint32_t>(((most + 1) * 100 - 1) / (uint64_t{rowHeight} * 135));
}

Drawn drawEveryCell(const AnsiloveLibrary& library, const screen::Screen& shown,
                    const DrawingOptions& options, screen::TextSink& out) {
  uint32_t rows = rowsToDraw(shown, options);
  std::vector<uint8_t> cells(static_cast<size_t>(rows) * screen::kColumns * 2);
  // Without ice the glyph stays on its background whatever bit 7 says (the library's binary
  // form would take bit 7 of a black background for dark gray).
  uint8_t kept = options.ice ? 0xFF : static_cast<uint8_t>(~kBit7);
  size_t at = 0;
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < screen::kColumns; ++column) {
      const screen::Cell& cell = screen::cellAt(shown, row, column);
      cells[at++] = cell.glyph;
      cells[at++] = static_cast<uint8_t>(cell.attribute & kept);
    }
  }
  return draw(library, library.binary, cells, static_cast<int16_t>(screen::kColumns), 0, options,
              options.ice, out);
}

Drawn drawScreen(const AnsiloveLibrary& library, const screen::Screen& shown,
                 const DrawingOptions& options, screen::TextSink& out) {
  // The ANSI loader draws only the cells that show something; the binary form, which draws
  // every cell, is left for the glyphs that ANSI text cannot hold.
  std::vector<uint8_t> text;
  // A ninth column repeats the eighth only for 0xC0 to 0xDF: a glyph outside them that fills
  // its eight leaves the ninth in its background.
  GlyphShapes shapes = fontOf(options.font).shapes;
  if (options.bits == 9) shapes.fullNul = false;
  if (loaderText(shown, rowsToDraw(shown, options), options.ice, shapes, text)) {
    return draw(library, library.ansi, text, static_cast<int16_t>(screen::kColumns), 0, options,
                true, out);
  }
  return drawEveryCell(library, shown, options, out);
}

Drawn drawGlyphs(const AnsiloveLibrary& library, screen::TextSink& out) {
  std::vector<uint8_t> cells(512);
  for (size_t glyph = 0; glyph < 256; ++glyph) {
    cells[2 * glyph] = static_cast<uint8_t>(glyph);
    cells[2 * glyph + 1] = kWhiteOnBlack;
  }
  // The transparent mode leaves the first colour of the picture, black, transparent.
  return draw(library, library.binary, cells, 256, kTransparentMode, DrawingOptions{}, false,
              out);
}

}  // namespace irtl::picture
