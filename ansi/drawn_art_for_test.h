// Shared by the tests: an art file read through the art reader from the in-memory platform, as
// a file or through a pipe, and what was drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ansi/ansi_screen.h"
#include "ansi/art_reader.h"
#include "platform/memory_platform.h"
#include "platform/scoped_block.h"

namespace irtl::ansi {

struct Drawn {
  std::unique_ptr<AnsiScreen> screen = std::make_unique<AnsiScreen>();
  ArtRead read;
  ReadOutcome outcome = ReadOutcome::kReadError;

  // The cells of `row` from `column` on, as pairs of glyph and attribute.
  std::string cells(uint32_t row, uint32_t column, uint32_t count) const {
    std::string out;
    for (uint32_t c = column; c < column + count; ++c) {
      const screen::Cell& cell = ansiCell(*screen, row, c);
      out.push_back(static_cast<char>(cell.glyph));
      out.push_back(static_cast<char>(cell.attribute));
    }
    return out;
  }
  const Tally& tally(TallyKind kind) const { return screen->tallies[kind]; }
};

// Reads `bytes` as the file `name` (from a pipe when `fromPipe`), in reads of at most
// `readSize` bytes when it is not 0.
inline Drawn draw(const std::string& name, const std::string& bytes, ArtOptions options = {},
                  size_t readSize = 0, bool fromPipe = false) {
  Drawn drawn;
  MemoryPlatform platform;
  if (readSize != 0) platform.limitReadSize(readSize);
  Handle handle = kStdinHandle;
  if (fromPipe) {
    platform.setStdin(bytes);
  } else {
    platform.addFile(name, bytes);
    handle = platform
                 .openForReading(reinterpret_cast<const uint8_t*>(name.data()), name.size(),
                                 OpenMode::kRegularOnly)
                 .handle;
  }
  ScopedBlock block(platform);
  drawn.outcome = readArt(platform, handle, block.bytes, *drawn.screen, drawn.read, options,
                          fromPipe ? "-" : name);
  return drawn;
}

}  // namespace irtl::ansi
