// Pictures of screens as PNG, drawn by libansilove from the screen's PC character and
// attribute cells: in the IBM VGA 8x16 font 8 pixels a column (640 for the 80 columns) and 16 a
// row, or as the drawing options ask (picture/fonts.h).
#pragma once

#include "picture/ansilove_library.h"
#include "picture/fonts.h"
#include "screen/screen.h"
#include "screen/text_sink.h"

namespace irtl::picture {

inline constexpr uint32_t kGlyphWidth = 8;
inline constexpr uint32_t kGlyphHeight = 16;
// libpng writes no picture higher than 1,000,000 pixels.
inline constexpr uint32_t kMaxPictureHeight = 1000000;

// The most rows a picture drawn with `options` may have.
uint32_t maxPictureRows(const DrawingOptions& options);

enum class Drawn : uint8_t {
  kDrawn,     // the PNG went to the sink
  kNoMemory,  // the cells or the picture did not fit in memory
  kFailed,    // the library could not draw it
};

// The rows of the screen's picture (screen::pictureRows), maxPictureRows at most. Bit 7 of an
// attribute shows the glyph steady on its background, or with `options.ice` as a bright
// background. Command marks and field styles are not drawn: the picture is the cells. The
// cells that show something go to the library's ANSI loader (picture/loader_text.h), or where
// one holds a glyph that ANSI text cannot, every cell to its binary form (drawEveryCell): the
// same picture.
Drawn drawScreen(const AnsiloveLibrary& library, const screen::Screen& shown,
                 const DrawingOptions& options, screen::TextSink& out);
Drawn drawEveryCell(const AnsiloveLibrary& library, const screen::Screen& shown,
                    const DrawingOptions& options, screen::TextSink& out);

// The 256 glyphs of the VGA font in one row, glyph g at x = 8 g: white, on a transparent ground.
Drawn drawGlyphs(const AnsiloveLibrary& library, screen::TextSink& out);

}  // namespace irtl::picture
