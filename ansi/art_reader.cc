#include "ansi/art_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "ansi/art_bytes.h"
#include "ansi/format_readers.h"
#include "ansi/held_file.h"
#include "ansi/wider_art.h"

namespace irtl::ansi {

namespace {

// Reads exactly `size` bytes unless the file ends first; false on a failed read, its reason in
// `reason`.
bool readFully(Platform& platform, Handle handle, uint8_t* buffer, size_t size, size_t* got,
               Reason* reason) {
  *got = 0;
  while (*got < size) {
    ReadResult result = platform.read(handle, buffer + *got, size - *got);
    *reason = result.reason;
    if (result.failed) return false;
    if (result.count == 0) break;
    *got += result.count;
  }
  return true;
}

// The width of the screen a record asks for; 0 when it asks for none.
uint32_t widthOf(const Sauce& sauce) {
  return std::min(sauce.width, kMaxWidth);
}

// The last kMostSauceBytes read, for a file that cannot be positioned.
struct Tail {
  uint8_t bytes[kMostSauceBytes] = {};
  size_t fill = 0;
  void add(const uint8_t* data, size_t size) {
    if (size >= kMostSauceBytes) {
      std::memcpy(bytes, data + size - kMostSauceBytes, kMostSauceBytes);
      fill = kMostSauceBytes;
      return;
    }
    size_t keep = std::min(fill, kMostSauceBytes - size);
    std::memmove(bytes, bytes + fill - keep, keep);
    std::memcpy(bytes + keep, data, size);
    fill = keep + size;
  }
};

// The art drawn as PC characters and, while it may still be UTF-8, as UTF-8 too.
struct Drawing {
  AnsiScreen& screen;
  std::unique_ptr<AnsiScreen> utf8;
  bool mayBeUtf8;

  void feed(const uint8_t* bytes, size_t size) {
    if (mayBeUtf8 && !utf8) {
      // Up to the first byte of 0x80 or more both readings draw the same.
      size_t ascii = static_cast<size_t>(
          std::find_if(bytes, bytes + size, [](uint8_t byte) { return byte >= 0x80; }) - bytes);
      size_t used = feedAnsi(screen, bytes, ascii);
      if (ascii == size || used < ascii) return;
      utf8 = std::make_unique<AnsiScreen>(screen);
      utf8->encoding = Encoding::kUtf8;
      bytes += ascii;
      size -= ascii;
    }
    feedAnsi(screen, bytes, size);
    if (utf8) {
      feedAnsi(*utf8, bytes, size);
      if (utf8->tallies[kNotUtf8].count != 0) dropUtf8();
    }
  }

  void dropUtf8() {
    utf8.reset();
    mayBeUtf8 = false;
  }

  // Finishes the art; the UTF-8 reading takes the screen's place when it stands.
  void finish() {
    finishAnsi(screen);
    if (!utf8) return;
    finishAnsi(*utf8);
    if (utf8->tallies[kNotUtf8].count == 0) std::swap(screen, *utf8);
  }
};

// ANSI art, from a file that can be positioned (the record read, the art `artSize` bytes) or
// from a pipe, whose first `prefixSize` bytes are read already.
ReadOutcome readAnsiArt(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                        ArtRead& read, const ArtOptions& options, bool positioned, uint64_t artSize,
                        const uint8_t* prefix, size_t prefixSize, ArtWatcher* watcher) {
  read.widthGiven = options.columns != 0 || read.sauce.width != 0;
  bool pc = options.encoding == InputEncoding::kPc ||
            (options.encoding == InputEncoding::kFound && read.sauce.present);
  startAnsi(screen, textArtWidth(read.sauce, options), options.left,
            options.encoding == InputEncoding::kUtf8 ? Encoding::kUtf8 : Encoding::kPc);
  Drawing drawing{screen, nullptr, !pc && options.encoding == InputEncoding::kFound};
  WatchedStretches stretches{watcher};

  auto tail = positioned ? nullptr : std::make_unique<Tail>();
  uint64_t taken = 0;
  // Takes bytes read; true when nothing after them is needed.
  auto take = [&](const uint8_t* bytes, size_t count) {
    if (tail) tail->add(bytes, count);
    if (!screen.ended && taken < artSize) {
      size_t left = static_cast<size_t>(std::min<uint64_t>(count, artSize - taken));
      const uint8_t* at = bytes;
      while (size_t part = stretches.next(screen, left)) {
        drawing.feed(at, part);
        at += part;
        left -= part;
        if (left == 0) break;
      }
    }
    taken += count;
    // A positioned file's record is known: nothing after the art is needed.
    return positioned && (screen.ended || taken >= artSize);
  };
  bool done = prefixSize > 0 && take(prefix, prefixSize);
  while (!done) {
    ReadResult result = platform.read(handle, block, kBlockSize);
    if (result.failed) {
      read.reason = result.reason;
      return ReadOutcome::kReadError;
    }
    if (result.count == 0) break;
    done = take(block, result.count);
  }
  if (tail && readSauce(tail->bytes + tail->fill, tail->fill, read.sauce)) {
    read.widthIgnored =
        options.columns == 0 && widthOf(read.sauce) != 0 && widthOf(read.sauce) != screen.columns;
    ArtType recorded = typeBySauce(read.sauce);
    read.typeIgnored = options.type == ArtType::kFound && recorded != ArtType::kFound &&
                       recorded != ArtType::kAnsi;
    // Art with a record is PC characters unless UTF-8 was asked for.
    if (options.encoding == InputEncoding::kFound) drawing.dropUtf8();
  }
  drawing.finish();
  read.utf8 = screen.encoding == Encoding::kUtf8;
  if (watcher != nullptr) watcher->ended(screen);
  return ReadOutcome::kRead;
}

// The art of a format besides ANSI, in `bytes`.
ReadOutcome readOtherArt(ArtType type, ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                         const ArtOptions& options, ArtWatcher* watcher) {
  switch (type) {
    case ArtType::kBin:
      return readBinArt(bytes, screen, read, options);
    case ArtType::kXBin:
      return readXBinArt(bytes, screen, read, options);
    case ArtType::kPcBoard:
      return readPcBoardArt(bytes, screen, read, options, watcher);
    case ArtType::kTundra:
      return readTundraArt(bytes, screen, read, options);
    case ArtType::kArtWorx:
      return readArtWorxArt(bytes, screen, read, options);
    default:
      return readIceDrawArt(bytes, screen, read, options);
  }
}

// Positions the file at `offset`; false when it cannot be, the reason in `read`.
bool seekTo(Platform& platform, Handle handle, uint64_t offset, ArtRead& read) {
  SeekResult sought = platform.seekFromStart(handle, offset);
  read.reason = sought.reason;
  return sought.ok;
}

// A pipe's whole input (its first `headSize` bytes read already) held in memory and read as a
// file that can be positioned.
ReadOutcome readHeldPipe(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                         ArtRead& read, const ArtOptions& options, std::string_view name,
                         const uint8_t* head, size_t headSize, ArtWatcher* watcher) {
  std::vector<uint8_t> bytes(head, head + headSize);
  for (;;) {
    ReadResult result = platform.read(handle, block, kBlockSize);
    if (result.failed) {
      read.reason = result.reason;
      return ReadOutcome::kReadError;
    }
    if (result.count == 0) break;
    if (bytes.size() + result.count > kMostHeldBytes) {
      read.problem = kTooLargeToHold;
      return ReadOutcome::kFormatError;
    }
    bytes.insert(bytes.end(), block, block + result.count);
  }
  HeldFilePlatform held(platform, bytes);
  ArtOptions asFile = options;
  asFile.type = read.type;
  return readArt(held, HeldFilePlatform::kHeldHandle, block, screen, read, asFile, name, watcher);
}

}  // namespace

ReadOutcome readArt(Platform& platform, Handle handle, uint8_t* block, AnsiScreen& screen,
                    ArtRead& read, const ArtOptions& options, std::string_view name,
                    ArtWatcher* watcher) {
  read = ArtRead{};
  read.nameWidth = widthInName(name);
  uint8_t head[kSignatureBytes];
  size_t headSize = 0;
  SeekResult end = platform.seekToEnd(handle);
  bool positioned = end.ok && platform.seekFromStart(handle, 0).ok;
  if (!positioned) {
    // A pipe: its format from what it starts with, or as given.
    if (!readFully(platform, handle, head, sizeof head, &headSize, &read.reason)) {
      return ReadOutcome::kReadError;
    }
    read.type = decideArtType(options.type, head, headSize, name, Sauce{});
    if (read.type != ArtType::kAnsi) {
      return readHeldPipe(platform, handle, block, screen, read, options, name, head, headSize,
                          watcher);
    }
    return readAnsiArt(platform, handle, block, screen, read, options, false, UINT64_MAX, head,
                       headSize, watcher);
  }
  // A file that can be positioned: the record first, and the art stops where it starts.
  uint64_t artSize = end.position;
  if (end.position >= screen::sauce_layout::kRecordSize) {
    size_t size = static_cast<size_t>(std::min<uint64_t>(end.position, kMostSauceBytes));
    if (!seekTo(platform, handle, end.position - size, read)) return ReadOutcome::kReadError;
    size_t got = 0;
    if (!readFully(platform, handle, block, size, &got, &read.reason)) {
      return ReadOutcome::kReadError;
    }
    if (readSauce(block + got, got, read.sauce)) artSize = end.position - read.sauce.size;
    if (!seekTo(platform, handle, 0, read)) return ReadOutcome::kReadError;
  }
  if (!readFully(platform, handle, head, sizeof head, &headSize, &read.reason) ||
      !seekTo(platform, handle, 0, read)) {
    return ReadOutcome::kReadError;
  }
  read.type = decideArtType(options.type, head, headSize, name, read.sauce);
  if (read.type == ArtType::kAnsi) {
    return readAnsiArt(platform, handle, block, screen, read, options, true,
                       read.sauce.present ? artSize : UINT64_MAX, nullptr, 0, watcher);
  }
  ArtBytes bytes{platform, handle, block, artSize};
  // The 0x1A that ends the art before its record is no part of it.
  uint8_t last;
  size_t got;
  if (read.sauce.present && artSize > 0) {
    if (!readArtBytes(bytes, artSize - 1, &last, 1, &got)) {
      read.reason = bytes.reason;
      return ReadOutcome::kReadError;
    }
    if (got == 1 && last == 0x1A) --bytes.size;
  }
  ReadOutcome outcome = readOtherArt(read.type, bytes, screen, read, options, watcher);
  if (outcome == ReadOutcome::kReadError) read.reason = bytes.reason;
  return outcome;
}

}  // namespace irtl::ansi
