// What ans2irtl --info shows of an art file: every field of its SAUCE record, then the width
// the art is drawn in, its rows and how many of them wrapped (with the width the art looks, when
// it looks wider: wider_art.h). Text from the record is shown escaped, so that nothing in
// it can act on the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/art_reader.h"

namespace irtl::ansi {

std::string artInfo(const AnsiScreen& screen, const ArtRead& read);

// What --info shows of an entry of an art pack, a line: its name, what it is (its format,
// "text", "no art", or why it is left out), its size, and the title of its SAUCE record when
// there is one.
std::string packEntryInfo(std::string_view name, std::string_view kind, uint64_t size,
                          const Sauce& sauce);

}  // namespace irtl::ansi
