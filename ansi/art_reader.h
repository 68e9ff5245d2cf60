// Reads an ANSI art file onto the screen: the SAUCE record first when the file can be
// positioned (its width decides the screen's), then the art a block at a time. From a pipe the
// art is drawn 80 columns wide and the record is found in the last bytes read.
#pragma once

#include <cstdint>

#include "ansi/ansi_screen.h"
#include "ansi/sauce.h"
#include "platform/platform.h"

namespace irtl::ansi {

// Widths past this are drawn this wide (the screen holds rows of this many cells).
inline constexpr uint32_t kMaxWidth = 1024;

enum class ReadOutcome { kRead, kReadError };

struct ArtRead {
  Sauce sauce;
  bool widthIgnored = false;  // a pipe's record gave a width other than 80
};

// `block` is a buffer of kBlockSize bytes.
ReadOutcome readArt(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                    ArtRead& read);

}  // namespace irtl::ansi
