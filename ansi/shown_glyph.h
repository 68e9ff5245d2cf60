// Which glyphs of the art a display file can show: a byte that a display file takes as a command
// (or 0x00, which shows nothing) cannot stand as text, and shows as a blank.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace irtl::ansi {

// The glyph a display file shows for the art's glyph: itself, or a blank.
inline uint8_t shownGlyph(uint8_t glyph) {
  return screen::showsAsGlyph(glyph) ? glyph : ' ';
}

}  // namespace irtl::ansi
