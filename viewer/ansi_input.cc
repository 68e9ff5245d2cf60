#include "viewer/ansi_input.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ansi/art_pack.h"
#include "ansi/art_reader.h"
#include "ansi/held_file.h"
#include "platform/scoped_block.h"
#include "viewer/irtlview.h"

namespace irtl::viewer {

bool readAnsiScreen(Platform& platform, Handle handle, std::string_view name,
                    const screen::ViewSettings& settings, const ansi::ArtOptions& options,
                    screen::Screen& shown, ansi::ArtRead& read, std::string& problem) {
  ScopedBlock block(platform);
  auto art = std::unique_ptr<ansi::AnsiScreen>(new (std::nothrow) ansi::AnsiScreen);
  if (block.bytes == nullptr || !art) {
    problem = platform.reasonText(ENOMEM);
    return false;
  }
  ansi::ReadOutcome outcome =
      ansi::readArt(platform, handle, block.bytes, *art, read, options, name);
  if (outcome != ansi::ReadOutcome::kRead) {
    problem =
        outcome == ansi::ReadOutcome::kReadError ? platform.reasonText(read.reason) : read.problem;
    return false;
  }
  screen::startScreenOfRows(shown, settings, art->rows);
  uint32_t columns = std::min(art->width, screen::kColumns);
  for (uint32_t row = 0; row < art->rows; ++row) {
    screen::Cell* cells = screen::writableRow(shown, row);
    for (uint32_t column = 0; column < columns; ++column) {
      cells[column] = ansi::ansiCell(*art, row, column);
    }
  }
  shown.drawnRows = art->drawnRows;
  shown.row = std::min(art->row, art->rows - 1);
  shown.column = std::min(art->column, screen::kColumns - 1);
  return true;
}

void readArtInput(ViewerRun& run) {
  Platform& platform = *run.platform;
  std::string_view name = run.input.name;
  std::string_view path;  // of PACK:PATH
  std::string problem;
  ansi::ArtRead read;
  // --gif reads the art twice: a FIFO would wait for another writer.
  OpenMode mode = run.line.format == Format::kGif ? OpenMode::kRegularOnly : OpenMode::kAnyReadable;
  if (!toolkit::openInput(platform, name, mode, run.input)) {
    // The reason is the whole name's, not that of a part tried as a pack.
    Reason reason = run.input.reason;
    if (!ansi::openPackOfPath(platform, name, run.input, path)) {
      fail(run, kViewerInputFailed, "cannot open", name, reason);
      return;
    }
  }
  if (path.empty()) {
    if (!toolkit::isStandardInput(run.input) && ansi::startsAsPack(platform, run.input.handle)) {
      fail(run, kViewerInputFailed, "cannot show", name,
           "it is an art pack: name one of its files as PACK:PATH");
      return;
    }
    if (!readAnsiScreen(platform, run.input.handle, name, run.line.view, run.line.art, run.screen,
                        read, problem)) {
      fail(run, kViewerInputFailed, "cannot read", toolkit::labelOf(run.input), problem);
      return;
    }
    takeSauce(run, read.sauce, read.ice);
    return;
  }
  std::vector<uint8_t> bytes;
  switch (ansi::holdPackEntry(platform, run.input.handle, path, bytes, problem)) {
    case ansi::HeldEntry::kHeld: {
      ansi::HeldFilePlatform held(platform, bytes);
      if (!readAnsiScreen(held, ansi::HeldFilePlatform::kHeldHandle, path, run.line.view,
                          run.line.art, run.screen, read, problem)) {
        fail(run, kViewerInputFailed, "cannot read", name, problem);
        return;
      }
      takeSauce(run, read.sauce, read.ice);
      return;
    }
    case ansi::HeldEntry::kPackUnreadable:
      fail(run, kViewerInputFailed, "cannot read", run.input.name, problem);
      return;
    case ansi::HeldEntry::kNoSuchEntry:
      fail(run, kViewerInputFailed, "cannot open", name, "the pack holds no such file");
      return;
    case ansi::HeldEntry::kEntryUnreadable:
      fail(run, kViewerInputFailed, "cannot read", name, problem);
      return;
    default:
      fail(run, kViewerInputFailed, "cannot read", name, "not enough memory");
      return;
  }
}

}  // namespace irtl::viewer
