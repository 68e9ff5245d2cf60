#include "ansi/conversion_warnings.h"

#include "ansi/art_type.h"
#include "ansi/messages.h"
#include "ansi/pc_font.h"
#include "ansi/wider_art.h"
#include "toolkit/shown_text.h"

namespace irtl::ansi {

namespace {

// Where the art asks for iCE colours, as the note names it.
std::string iceOrigin(const ArtRead& read) {
  if (read.sauce.ice) return "the SAUCE record asks for iCE colours";
  switch (read.type) {
    case ArtType::kXBin:
      return "the XBin header asks for iCE colours";
    case ArtType::kTundra:
      return "the Tundra art has bright backgrounds";
    default:
      return std::string(artTypeName(read.type)) + " art is drawn in iCE colours";
  }
}

}  // namespace

std::string artFont(const ArtRead& read) {
  if (!namesPcFont(read.sauce.font)) return read.sauce.font;
  if (read.ownFont) return "its own, from the " + std::string(artTypeName(read.type)) + " file";
  return {};
}

// The warnings about what the display file will not show, each with the place in the file
// where it was first met, and the notes about how to show it.
void writeWarnings(Platform& platform, const AnsiScreen& screen, const ArtRead& read,
                   std::string_view file) {
  const Tally* tallies = screen.tallies;
  PlaceForm form = screen.cellPlaces ? PlaceForm::kCell : PlaceForm::kLine;
  auto warn = [&](TallyKind kind, std::string_view text) {
    writeWarning(platform, tallies[kind], text, file, {}, form);
  };
  warn(kSkippedSequences, "escape sequences that mean nothing here were skipped");
  warn(kControlGlyphs, "control glyphs that a display file cannot show were written as blanks");
  std::string outside = screen.left == 0
                            ? std::string("cells past column 80")
                            : "cells outside columns " + std::to_string(screen.left + 1) + " to " +
                                  std::to_string(screen.left + kShownColumns);
  warn(kCellsOutside, outside + " were left out (a display file is 80 columns wide)");
  warn(kRowsScrolledOff, "rows at the top were left out (the art is drawn on at most " +
                             std::to_string(kMaxAnsiRows) + " rows)");
  warn(kRowsCleared, "rows drawn before a clear screen (ESC [2J) were left out");
  warn(kUnmappedCharacters,
       "characters that have no glyph in the PC character set were written as ?");
  warn(kNotUtf8, "bytes that are no UTF-8 were written as ?");
  // Art that fills its rows and relies on the wrap is common: the rows wrapped are a loss only
  // where the art looks wider (--info counts them all).
  WiderArt wider = widerArt(screen, read);
  if (wider.sign != WidthSign::kNone) {
    writeWarning(
        platform, tallies[kWraps], "rows wrapped at column " + std::to_string(screen.columns), file,
        widerArtText(wider) + ": give its width with --columns " + std::to_string(wider.width),
        form);
  }
  warn(kRowsCutOff, "cells below row " + std::to_string(kMaxAnsiRows) +
                        " were left out (a display file is drawn on at most " +
                        std::to_string(kMaxAnsiRows) + " rows)");
  warn(kRowsMacroCleared, "rows drawn before a clear screen (@CLS@) were left out");
  warn(kForeignColours,
       "cells in colours that are no PC colour were drawn in the nearest PC colours");
  warn(kForeignGlyphs,
       "cells show glyphs that the art's own font draws otherwise than the PC font, which a "
       "display file shows");
  warn(kCellsCutShort, "cells are missing where the file ends early (they stay blank)");
  warn(kCellsPastEnd, "cells past the last row that the header gives were left out");
  warn(kPlacesOutside,
       "cursor places past the art's columns or rows were taken to the nearest cell");
  if (read.font512) {
    writeWarningText(platform, std::string(file) +
                                   ": the art's font has 512 characters; a display file "
                                   "shows 256, the PC font's");
  }
  if (!namesPcFont(read.sauce.font)) {
    writeWarningText(platform, std::string(file) + ": the SAUCE record asks for the font " +
                                   toolkit::shownText(read.sauce.font) +
                                   ", not the PC font that a display file shows (the "
                                   "source's header comment keeps the name)");
  }
  if (read.widthIgnored) {
    writeWarning(platform, read.sauce.width,
                 "columns asked for by the SAUCE record were not used: the art came "
                 "through a pipe and was drawn 80 columns wide");
  }
  if (read.typeIgnored) {
    writeNote(platform, "the SAUCE record says the art is " +
                            std::string(artTypeName(typeBySauce(read.sauce))) +
                            ", but it came through a pipe and was read as ANSI: give "
                            "its format with --type");
  }
  if (read.columnsIgnored) {
    writeNote(platform, "--columns was not used: " + std::string(artTypeName(read.type)) +
                            " art gives its own width, " + std::to_string(screen.columns) +
                            " columns");
  }
  if (read.sauce.ice || read.ice) {
    writeNote(platform, iceOrigin(read) +
                            ": bit 7 of an attribute is a bright background, not "
                            "blinking; show the display file with irtlview --ice");
  }
}

}  // namespace irtl::ansi
