#include "viewer/ansi_input.h"

#include <algorithm>
#include <memory>
#include <new>

#include "ansi/art_reader.h"
#include "platform/scoped_block.h"

namespace irtl::viewer {

bool readAnsiScreen(Platform& platform, Handle handle, const ViewSettings& settings,
                    Screen& screen) {
  ScopedBlock block(platform);
  auto art = std::unique_ptr<ansi::AnsiScreen>(new (std::nothrow) ansi::AnsiScreen);
  if (block.bytes == nullptr || !art) return false;
  ansi::ArtRead read;
  if (ansi::readArt(platform, handle, block.bytes, *art, read) != ansi::ReadOutcome::kRead) {
    return false;
  }
  startScreen(screen, settings);
  screen.rows = art->rows;
  screen.cells.assign(static_cast<size_t>(art->rows) * kColumns, Cell{});
  uint32_t columns = std::min(art->width, kColumns);
  for (uint32_t row = 0; row < art->rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column) {
      screen.cells[static_cast<size_t>(row) * kColumns + column] =
          ansi::ansiCell(*art, row, column);
    }
  }
  screen.row = std::min(art->row, art->rows - 1);
  screen.column = std::min(art->column, kColumns - 1);
  return true;
}

}  // namespace irtl::viewer
