// irtlview --ansi-in: art drawn by ans2irtl's reader (any of its formats) onto the viewer's
// screen (its first 80 columns), to be shown beside the display file made from it. The art is
// a file, the standard input, or an entry of a ZIP pack named PACK:PATH.
#pragma once

#include <string>
#include <string_view>

#include "ansi/art_options.h"
#include "ansi/art_reader.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/view_run.h"

namespace irtl::viewer {

// Reads the art from `handle` onto `screen` (`name` tells its extension), what the reader
// found of it (its SAUCE record, its format's iCE colours) into `read`; false when a read
// failed, no memory was had, or the art is not of its format, with `problem` saying why (the
// system's reason for a failed read).
bool readAnsiScreen(Platform& platform, Handle handle, std::string_view name,
                    const screen::ViewSettings& settings, const ansi::ArtOptions& options,
                    screen::Screen& shown, ansi::ArtRead& read, std::string& problem);

// Opens the art that run.input names (run.input then holds the file open, the pack of
// PACK:PATH) and reads it onto run.screen; a failure is the run's (fail()).
void readArtInput(ViewerRun& run);

}  // namespace irtl::viewer
