// The readers of the art formats besides ANSI, one a file: each draws its art from the bytes
// before the SAUCE record (already read into ArtRead::sauce) onto the screen, and sets what
// ArtRead tells of the format. Each follows its format's published description; where one
// leaves a detail open, the reader says which it takes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ansi/ansi_screen.h"
#include "ansi/art_bytes.h"
#include "ansi/art_options.h"
#include "ansi/art_reader.h"
#include "ansi/sauce.h"

namespace irtl::ansi {

ReadOutcome readBinArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                       const ArtOptions& options);
ReadOutcome readXBinArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                        const ArtOptions& options);
ReadOutcome readPcBoardArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                           const ArtOptions& options, ArtWatcher* watcher = nullptr);
ReadOutcome readTundraArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                          const ArtOptions& options);
ReadOutcome readArtWorxArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                           const ArtOptions& options);
ReadOutcome readIceDrawArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                           const ArtOptions& options);

// The width of art drawn as text (ANSI, PCBoard, Tundra): --columns, else the SAUCE record's
// (at most kMaxWidth), else 80.
inline uint32_t textArtWidth(const Sauce& sauce, const ArtOptions& options) {
  if (options.columns != 0) return options.columns;
  uint32_t width = std::min(sauce.width, kMaxWidth);
  return width != 0 ? width : kDefaultWidth;
}

// The bytes of art that draws as a stream, handed to its reader in stretches that end where the
// watcher (if any) asks to be told.
struct WatchedStretches {
  ArtWatcher* watcher = nullptr;
  uint64_t handed = 0;  // the bytes handed on so far

  // How many of the `size` bytes that come next go on together: all of them, or up to the
  // watcher's next stop (told first when it stands here); 0 once the art has ended.
  size_t next(const AnsiScreen& screen, size_t size) {
    if (screen.ended) return 0;
    if (watcher == nullptr) return size;
    if (handed == watcher->next) watcher->reached(screen, handed);
    size_t part = static_cast<size_t>(std::min<uint64_t>(size, watcher->next - handed));
    handed += part;
    return part;
  }
};

}  // namespace irtl::ansi
