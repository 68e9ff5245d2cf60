// Any art file, read as ans2irtl reads it (its SAUCE record, the encoding found or asked for,
// the width and the left column asked for, its format found from its name and bytes or given,
// from a file or a pipe, in reads of any size), or any ZIP pack of art read through libarchive
// entry by entry: each conversion compiles without a warning, and the display file shows the
// same cells as the art, every glyph and attribute, and its comments give back the SAUCE record;
// art looks wider than drawn only where it may. The first byte picks the options, the
// second the format, the file's name and whether it is a pack.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ansi/art_pack.h"
#include "ansi/art_reader.h"
#include "ansi/cells_for_test.h"
#include "ansi/held_file.h"
#include "ansi/sauce_in_source_for_test.h"
#include "ansi/wider_art.h"
#include "ansi/with_libraries_for_test.h"
#include "platform/memory_platform.h"
#include "platform/scoped_block.h"

namespace {

using namespace irtl;
using namespace irtl::ansi;

// Reads the art open as `handle` on `platform` and checks its conversion.
void checkArt(Platform& platform, Handle handle, const ArtOptions& options, std::string_view name) {
  ScopedBlock block(platform);
  auto screen = std::make_unique<AnsiScreen>();
  ArtRead read;
  ReadOutcome outcome = readArt(platform, handle, block.bytes, *screen, read, options, name);
  if (outcome == ReadOutcome::kReadError) std::abort();
  if (outcome == ReadOutcome::kFormatError) {
    if (read.problem.empty()) std::abort();
    return;
  }
  RoundTrip trip = roundTrip(*screen, read.sauce);
  if (!trip.compiled) std::abort();
  if (!trip.difference.empty()) std::abort();
  // The source keeps the record, which comes back from its comments whole.
  SauceReadBack back = readSauceBack(trip.source);
  if (!back.problems.empty() || !sauceDifference(back.sauce, read.sauce, false).empty()) {
    std::abort();
  }
  // Art looks wider only when rows wrapped and no width was given, and then by a width it could
  // be drawn in.
  WiderArt wider = widerArt(*screen, read);
  if (wider.sign != WidthSign::kNone &&
      (read.widthGiven || screen->tallies[kWraps].count == 0 || wider.width <= screen->columns ||
       wider.width > kMaxWidth)) {
    std::abort();
  }
}

// Every entry of the pack, as ans2irtl -o converts them.
void checkPack(Platform& platform, Handle handle, const ArtOptions& options) {
  ScopedBlock block(platform);
  ArtPack pack;
  PackCloser closer(pack);
  if (!openPack(pack, platform, handle, block.bytes)) {
    if (pack.problem.empty()) std::abort();
    return;
  }
  PackEntry entry;
  std::vector<uint8_t> bytes;
  for (int entries = 0; entries < 16 && nextEntry(pack, entry) == PackStep::kEntry; ++entries) {
    std::string problem;
    if (!entry.file) continue;
    if (!holdEntry(pack, entry, bytes, problem)) {
      if (problem.empty()) std::abort();
      continue;
    }
    HeldFilePlatform held(platform, bytes);
    checkArt(held, HeldFilePlatform::kHeldHandle, options, entry.name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static constexpr uint32_t kColumns[4] = {0, 40, 132, 80};
  static constexpr InputEncoding kEncodings[4] = {InputEncoding::kFound, InputEncoding::kPc,
                                                  InputEncoding::kUtf8, InputEncoding::kFound};
  static constexpr size_t kReadSizes[4] = {0, 1, 7, 300};
  static constexpr ArtType kTypes[8] = {ArtType::kFound,   ArtType::kAnsi,    ArtType::kBin,
                                        ArtType::kXBin,    ArtType::kPcBoard, ArtType::kTundra,
                                        ArtType::kArtWorx, ArtType::kIceDraw};
  static constexpr const char* kNames[4] = {"art.ans", "art.dat", "art.adf", "art.bin"};
  uint8_t pick = data[0];
  uint8_t format = data[1];
  ArtOptions options;
  options.columns = kColumns[pick & 3];
  options.left = (pick & 4) != 0 ? 7 : 0;
  options.encoding = kEncodings[pick >> 3 & 3];
  options.type = kTypes[format & 7];
  bool fromPipe = (pick & 0x20) != 0;
  bool asPack = (format & 0x20) != 0;
  std::string name = asPack ? "pack.zip" : kNames[format >> 3 & 3];

  MemoryPlatform files;
  WithLibraries platform(files);
  std::string art(reinterpret_cast<const char*>(data + 2), size - 2);
  if (kReadSizes[pick >> 6] != 0) files.limitReadSize(kReadSizes[pick >> 6]);
  Handle handle = kStdinHandle;
  if (fromPipe && !asPack) {
    files.setStdin(art);
  } else {
    files.addFile(name, art);
    handle = files
                 .openForReading(reinterpret_cast<const uint8_t*>(name.data()), name.size(),
                                 OpenMode::kRegularOnly)
                 .handle;
  }
  if (asPack) {
    checkPack(platform, handle, options);
  } else {
    checkArt(platform, handle, options, fromPipe ? "-" : name);
  }
  return 0;
}
