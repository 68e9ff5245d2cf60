// PCBoard: ANSI art (it may hold escape sequences too) with PCBoard's @ macros: @X and two hex
// digits set the attribute (the background's digit first: 8 to F blinking, the foreground's 8
// to F bright), @CLS@ clears the screen, @POS:nn@ moves the cursor to column nn of its row.
// Every other @ macro (@USER@, a lone @) is text, as a display file shows it.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "ansi/format_readers.h"

namespace irtl::ansi {

namespace {

// "@POS:" and at most three digits and "@".
constexpr size_t kLongestMacro = 9;

enum class Macro : uint8_t { kNone, kNeedMore, kColour, kClear, kPosition };

struct Match {
  Macro macro = Macro::kNone;
  size_t length = 0;
  uint32_t value = 0;
};

int hexDigit(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

// The macro at `at` (its '@'), of the `size` bytes there; kNeedMore when they are too few to
// tell (and more may come).
Match matchMacro(const uint8_t* at, size_t size) {
  Match match;
  auto prefix = [&](std::string_view text) {
    size_t n = std::min(size, text.size());
    return std::memcmp(at, text.data(), n) == 0;
  };
  if (size >= 2 && at[1] == 'X') {
    if (size < 4) return {Macro::kNeedMore};
    int high = hexDigit(at[2]);
    int low = hexDigit(at[3]);
    if (high < 0 || low < 0) return match;
    return {Macro::kColour, 4, static_cast<uint32_t>(high << 4 | low)};
  }
  if (prefix("@CLS@")) return size < 5 ? Match{Macro::kNeedMore} : Match{Macro::kClear, 5};
  if (prefix("@POS:")) {
    if (size < 5) return {Macro::kNeedMore};
    uint32_t value = 0;
    for (size_t i = 5; i < kLongestMacro; ++i) {
      if (i == size) return {Macro::kNeedMore};
      if (at[i] == '@' && i > 5) return {Macro::kPosition, i + 1, value};
      if (at[i] < '0' || at[i] > '9') return match;
      value = value * 10 + (at[i] - '0');
    }
    return match;
  }
  if (size == 1) return {Macro::kNeedMore};
  return match;
}

struct Reader {
  AnsiScreen& screen;
  uint8_t carried[kLongestMacro];  // the start of a macro that the last bytes cut short
  size_t carriedSize = 0;

  void apply(const Match& match) {
    switch (match.macro) {
      case Macro::kColour:
        setPcAttribute(screen, static_cast<uint8_t>(match.value));
        break;
      case Macro::kClear:
        clearArt(screen, kRowsMacroCleared);
        break;
      case Macro::kPosition:
        moveToColumn(screen, std::max<uint32_t>(match.value, 1) - 1);
        break;
      default:
        break;
    }
    skipArtBytes(screen, match.length);
  }

  // Reads `size` bytes; at the end of the art (`last`) a macro cut short is text. Returns how
  // many it took: the rest (the start of a macro) is carried to the next call.
  size_t read(const uint8_t* bytes, size_t size, bool last) {
    size_t at = 0;
    while (at < size && !screen.ended) {
      const void* found = std::memchr(bytes + at, '@', size - at);
      size_t text = found == nullptr ? size : static_cast<const uint8_t*>(found) - bytes;
      at += feedAnsi(screen, bytes + at, text - at);
      if (at < text || at == size) break;  // the art has ended, or no macro comes
      Match match = readsPlainBytes(screen) ? matchMacro(bytes + at, size - at) : Match{};
      if (match.macro == Macro::kNeedMore && !last) return at;
      if (match.macro == Macro::kNone || match.macro == Macro::kNeedMore) {
        at += feedAnsi(screen, bytes + at, 1);
        continue;
      }
      apply(match);
      at += match.length;
    }
    return size;
  }

  // Reads `size` bytes from where the last call left; what starts a macro that they cut
  // short is carried to the next call.
  void feed(const uint8_t* bytes, size_t size) {
    // A macro cut short by the bytes before is completed a byte at a time, until it is one or
    // turns out to be text; what follows its '@' is then read afresh.
    while (carriedSize > 0 && size > 0) {
      carried[carriedSize++] = *bytes++;
      --size;
      Match match = matchMacro(carried, carriedSize);
      if (match.macro == Macro::kNeedMore) continue;
      if (match.macro != Macro::kNone) {
        apply(match);
        carriedSize = 0;
        break;
      }
      uint8_t rest[kLongestMacro];
      size_t restSize = carriedSize - 1;
      std::memcpy(rest, carried + 1, restSize);
      carriedSize = 0;
      feedAnsi(screen, carried, 1);
      carry(rest, restSize, read(rest, restSize, false));
    }
    if (size > 0) carry(bytes, size, read(bytes, size, false));
  }

  void carry(const uint8_t* bytes, size_t size, size_t taken) {
    carriedSize = size - taken;
    std::memcpy(carried, bytes + taken, carriedSize);
  }

  void finish() {
    size_t size = carriedSize;
    carriedSize = 0;
    read(carried, size, true);
    finishAnsi(screen);
  }
};

}  // namespace

ReadOutcome readPcBoardArt(ArtBytes& bytes, AnsiScreen& screen, ArtRead& read,
                           const ArtOptions& options, ArtWatcher* watcher) {
  read.widthGiven = options.columns != 0 || read.sauce.width != 0;
  startAnsi(screen, textArtWidth(read.sauce, options), options.left);
  Reader reader{screen, {}, 0};
  WatchedStretches stretches{watcher};
  bool streamed = streamArtBytes(bytes, 0, [&](const uint8_t* data, size_t count) {
    while (size_t part = stretches.next(screen, count)) {
      reader.feed(data, part);
      data += part;
      count -= part;
      if (count == 0) break;
    }
  });
  if (!streamed) return ReadOutcome::kReadError;
  reader.finish();
  if (watcher != nullptr) watcher->ended(screen);
  return ReadOutcome::kRead;
}

}  // namespace irtl::ansi
