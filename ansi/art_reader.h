// Reads an art file onto the screen. Its format is found as art_type.h tells: ANSI (and
// PCBoard, ANSI with macros of its own) is read a block at a time; the other formats from a
// file that can be positioned, or from a pipe whose whole input is then held in memory
// (held_file.h). The SAUCE record is read first when the file can be positioned (its width
// decides the screen's); from a pipe ANSI art is drawn 80 columns wide (or as wide as asked)
// and the record is found in the last bytes read.
//
// Unless an encoding is asked for, ANSI art without a record that is valid UTF-8 and holds
// multi-byte characters is read as UTF-8. The art is drawn as PC characters, and from its first
// byte of 0x80 or more also as UTF-8 on a second screen, which is dropped at the first byte
// that is no UTF-8: so it is read once, and art of ASCII alone is drawn once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi/ansi_screen.h"
#include "ansi/art_options.h"
#include "ansi/art_type.h"
#include "ansi/sauce.h"
#include "platform/platform.h"

namespace irtl::ansi {

enum class ReadOutcome {
  kRead,
  kReadError,
  kFormatError,  // the file is not of its format, or too large to hold: ArtRead::problem
};

struct ArtRead {
  Sauce sauce;
  ArtType type = ArtType::kAnsi;  // the format read
  bool widthGiven = false;        // the width came from the options, the record or the format
  bool widthIgnored = false;      // a pipe's record gave a width other than the one drawn
  bool typeIgnored = false;       // a pipe's record named another format than the ANSI drawn
  bool columnsIgnored = false;    // --columns was given for a format with a width of its own
  bool ice = false;               // the format shows bit 7 as a bright background (iCE colours)
  bool ownFont = false;           // the art carries a font of its own that is not the PC font
  bool font512 = false;           // of 512 characters
  uint32_t nameWidth = 0;         // the width a number in the file's name gives (wider_art.h)
  std::string problem;            // kFormatError: what is wrong
  Reason reason = kNoReason;      // kReadError: why the read or positioning failed
};

// `block` is a buffer of kBlockSize bytes; `name` is the file's name, for its extension.
ReadOutcome readArt(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                    ArtRead& read, const ArtOptions& options = {}, std::string_view name = {});

}  // namespace irtl::ansi
