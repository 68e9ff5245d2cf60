// What ans2irtl --info shows of an art file: every field of its SAUCE record, then the width
// the art is drawn in and its rows. Text from the record is shown escaped, so that nothing in
// it can act on the terminal.
#pragma once

#include <string>

#include "ansi/ansi_screen.h"
#include "ansi/art_reader.h"

namespace irtl::ansi {

std::string artInfo(const AnsiScreen& screen, const ArtRead& read);

}  // namespace irtl::ansi
