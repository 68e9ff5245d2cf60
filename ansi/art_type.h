// The formats of art that the programs read, and how a file's format is found: the --type
// given, else the file's own signature (XBin, Tundra and iCE Draw open with one), else its
// extension, else what its SAUCE record says (DataType and FileType), else ANSI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ansi/sauce.h"

namespace irtl::ansi {

enum class ArtType : uint8_t {
  kFound,    // not given: found from the file
  kAnsi,     // ANSI escape sequences (also plain text)
  kBin,      // character and attribute pairs, a raw copy of text-mode memory
  kXBin,     // "XBIN": a header, a palette, a font and (compressed) pairs
  kPcBoard,  // PCBoard's @X colour codes and @ macros, and ANSI
  kTundra,   // TundraDraw: glyphs with 24-bit colours and cursor places
  kArtWorx,  // ArtWorx ADF: a palette of 64, a font and 80-column pairs
  kIceDraw,  // iCE Draw IDF: a header, run-length pairs, then a font and a palette
};

// The bytes at the start of a file that its signature may take.
inline constexpr size_t kSignatureBytes = 16;

// How messages and the header comment name the format ("XBin").
std::string_view artTypeName(ArtType type);
// The value of --type: ansilove's names for the formats (ans, bin, xb, pcb, tnd, adf, idf).
bool readArtType(std::string_view value, ArtType* type);

// The format a signature gives (the first bytes of a file, `size` of them), or kFound.
ArtType typeBySignature(const uint8_t* head, size_t size);
// The format the extension of `name`'s last part gives, or kFound.
ArtType typeByName(std::string_view name);
// True when the extension of `name`'s last part is that of an art format (.ans, .asc, .bin,
// .xb, ...), not that of the text that comes with art (.diz, .nfo, .txt).
bool namesArt(std::string_view name);
// The format a SAUCE record gives, or kFound.
ArtType typeBySauce(const Sauce& sauce);
// The format of the file named `name` (may be empty) whose first bytes are `head`: the type
// given when it is not kFound, then the signature, the extension, the record; ANSI at last.
ArtType decideArtType(ArtType given, const uint8_t* head, size_t size, std::string_view name,
                      const Sauce& sauce);

// What a file in an art pack is: art (by its format's extension, a signature or a SAUCE record
// of art), text that comes with the art (FILE_ID.DIZ, .NFO, .TXT), or neither.
enum class PackEntryKind : uint8_t { kArt, kText, kOther };
PackEntryKind packEntryKind(const uint8_t* head, size_t size, std::string_view name,
                            const Sauce& sauce);

}  // namespace irtl::ansi
