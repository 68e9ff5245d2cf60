// The SAUCE record of converted art, kept in its IRTL source as comment tokens: ans2irtl writes
// them after its header comment, at the start of the source, and irtlview --source reads them
// back from there. They compile to nothing; each holds its line end before its "]", so the
// display file gains no byte:
//
//   [comment sauce title "Dark Tower"
//   ][comment sauce date "19961231"
//   ][comment sauce flags ice letters-9
//   ][comment sauce font "IBM VGA"
//   ]
//
// One field a token, its words in any case. The text fields (title, author, group, date, font,
// and each comment line, in order) stand between double quotes as the record's bytes; a byte
// that cannot stand there as itself (the "]" that would end the token, the quote, the
// backslash, a control byte or 0x7F) is \xHH, two hex digits. A comment line whose text does
// not fit in one token (at most 255 bytes before its "]") goes on in a token of "sauce more".
// The flags are words: ice, letters-8, letters-9, aspect-stretched, aspect-square; letters-3,
// aspect-3, bit-5, bit-6 and bit-7 for the values the record's description leaves undefined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/sauce.h"

namespace irtl::ansi {

// The record's tokens: its text fields that hold something, and its flags and font where it is
// of character art or binary text (where they tell how the art is drawn). `formatIce` adds the
// iCE flag that the art's format asks for, record or none. Empty without a record and iCE.
std::string sauceInSource(const Sauce& sauce, bool formatIce);

// The record is read from the comment tokens at the start of the source, where ans2irtl writes
// it: those before the first token or text that gives a display byte. Whether a token whose
// output position (the display bytes given before it) is `position` stands there.
inline bool atSauceStart(uint64_t position) {
  return position == 0;
}

// Reads the record from a source's comment tokens, one after another.
struct SauceReader {
  // Present from the first token taken, as a record of ANSi character art; a field given again
  // replaces the earlier one, comment lines add up.
  Sauce sauce;
  int lastText = -1;  // the text field that the last token taken filled, which "more" goes on
};

enum class SauceToken : uint8_t {
  kOther,  // not of the form: a comment like any other
  kTaken,  // taken whole
  kCut,    // taken, cut to what the record holds: `problem` says so
  kLeft,   // not taken: `problem` says why
};

// Takes one comment token, its text as the compiler collected it without its "[" (a CR read as
// a blank, LFs dropped), ending with its "]" unless it was over-long (over 255 bytes before its
// "]": then it is cut short, and left). `problem` (set for kCut and kLeft) names the field and
// holds the source's bytes as they are.
SauceToken readSauceToken(SauceReader& reader, std::string_view text, bool overLong,
                          std::string& problem);

}  // namespace irtl::ansi
