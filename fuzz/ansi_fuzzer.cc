// Any ANSI file, read as ans2irtl reads it (its SAUCE record, the encoding found or asked for,
// the width and the left column asked for, from a file or a pipe, in reads of any size): its
// conversion compiles without a warning, and the display file shows the same cells as the art,
// every glyph and attribute. The first byte picks the options.
#include <cstdlib>
#include <memory>
#include <string>

#include "ansi/art_reader.h"
#include "ansi/cells_for_test.h"
#include "platform/memory_platform.h"
#include "platform/scoped_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  using namespace irtl::ansi;
  if (size == 0) return 0;
  static constexpr uint32_t kColumns[4] = {0, 40, 132, 80};
  static constexpr InputEncoding kEncodings[4] = {InputEncoding::kFound, InputEncoding::kPc,
                                                  InputEncoding::kUtf8, InputEncoding::kFound};
  static constexpr size_t kReadSizes[4] = {0, 1, 7, 300};
  uint8_t pick = data[0];
  ArtOptions options;
  options.columns = kColumns[pick & 3];
  options.left = (pick & 4) != 0 ? 7 : 0;
  options.encoding = kEncodings[pick >> 3 & 3];
  bool fromPipe = (pick & 0x20) != 0;

  MemoryPlatform platform;
  std::string art(reinterpret_cast<const char*>(data + 1), size - 1);
  if (kReadSizes[pick >> 6] != 0) platform.limitReadSize(kReadSizes[pick >> 6]);
  Handle handle = kStdinHandle;
  if (fromPipe) {
    platform.setStdin(art);
  } else {
    platform.addFile("art.ans", art);
    handle =
        platform
            .openForReading(reinterpret_cast<const uint8_t*>("art.ans"), 7, OpenMode::kRegularOnly)
            .handle;
  }
  ScopedBlock block(platform);
  auto screen = std::make_unique<AnsiScreen>();
  ArtRead read;
  if (readArt(platform, handle, block.bytes, *screen, read, options) != ReadOutcome::kRead) {
    std::abort();
  }
  RoundTrip trip = roundTrip(*screen, read.sauce);
  if (!trip.compiled) std::abort();
  if (!trip.difference.empty()) std::abort();
  return 0;
}
