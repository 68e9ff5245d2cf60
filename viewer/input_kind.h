// What an input of irtlview is: a display file, an IRTL source or ANSI art. An option says it
// outright; otherwise the file's name tells it. The first bytes of a display file may plainly
// be of another kind: the view then names the option that fits them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace irtl::viewer {

enum class InputKind : uint8_t {
  kFound,    // not said: found from the name
  kDisplay,  // a display file (--display)
  kSource,   // an IRTL source, compiled in memory (--source)
  kArt,      // ANSI art or another art format ans2irtl reads (--ansi-in, --type)
};

// The kind of the input `name`: `given` when it is not kFound; else an entry of a ZIP pack
// (PACK.zip:PATH) or a pack is art; NAME.irt, in any case, a source; NAME.bin a display file,
// as irtc writes them (BIN art so named wants --ansi-in or --type); a name of an art format
// that ans2irtl reads by extension is art; anything else a display file.
InputKind decideInputKind(InputKind given, std::string_view name);

// What the first bytes of a display file (`size` of them) plainly are instead: kArt when they
// start as ANSI art does, with ESC [; kSource when most of them are IRTL tokens ([cls],
// [red on blue], [ 65], [comment ...], [/label]); else kDisplay.
InputKind lookOfDisplayFile(const uint8_t* bytes, size_t size);

}  // namespace irtl::viewer
