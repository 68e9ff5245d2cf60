// The colours of the art's sequences as the 16 colours of the PC (0 to 15, bit 3 bright): the
// eight ANSI colours and their bright forms, the 256-colour indexes and 24-bit colours, each
// with whether the PC colour is the art's colour exactly or only the nearest to it.
#pragma once

#include <cstdint>

#include "screen/palette.h"

namespace irtl::ansi {

// `exact`: the art's colour is this PC colour, not a colour near it.
using PcColour = screen::NearestColour;

// The PC colour nearest to a 24-bit colour in the VGA palette (screen::nearestPcColour).
PcColour pcColourOf(uint8_t red, uint8_t green, uint8_t blue);

// The PC colour of a 256-colour index: 0 to 7 the ANSI colours, 8 to 15 their bright forms,
// 16 to 231 the 6x6x6 cube and 232 to 255 the greys, each as its nearest PC colour.
PcColour pcColourOfIndex(uint8_t index);

}  // namespace irtl::ansi
