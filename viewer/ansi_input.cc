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
  startScreenOfRows(screen, settings, art->rows);
  uint32_t columns = std::min(art->width, kColumns);
  for (uint32_t row = 0; row < art->rows; ++row) {
    Cell* cells = writableRow(screen, row);
    for (uint32_t column = 0; column < columns; ++column) {
      cells[column] = ansi::ansiCell(*art, row, column);
    }
  }
  screen.row = std::min(art->row, art->rows - 1);
  screen.column = std::min(art->column, kColumns - 1);
  return true;
}

}  // namespace irtl::viewer
