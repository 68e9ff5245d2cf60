#include "display/decoder.h"

#include "language/display_format.h"
#include "language/keyword_codes.h"

namespace irtl::display {

namespace {

using G = KeywordGroup;

enum class Fill : uint8_t { kFull, kShort, kFailed, kWaiting };

// Brings the window up to `want` bytes, or as near as the file allows (kShort). A fed source
// that has no more bytes yet leaves the window as it is until it has (kWaiting).
Fill fill(Decoder& decoder, uint8_t want) {
  while (decoder.filled < want) {
    if (!takeByte(*decoder.source, &decoder.window[decoder.filled])) {
      if (decoder.source->failed) return Fill::kFailed;
      return waitsForBytes(*decoder.source) ? Fill::kWaiting : Fill::kShort;
    }
    ++decoder.filled;
  }
  return Fill::kFull;
}

// Makes the first `size` window bytes the item's and drops them from the window.
DecodeResult emit(Decoder& decoder, Item& item, ItemKind kind, uint8_t value, uint8_t size) {
  item.kind = kind;
  item.value = value;
  item.count = 0;
  item.group = G::kPlainCode;
  item.keyword = nullptr;
  item.operands = 0;
  item.size = size;
  item.offset = decoder.offset;
  for (uint8_t i = 0; i < 4; ++i) item.bytes[i] = i < size ? decoder.window[i] : 0;
  for (uint8_t i = size; i < decoder.filled; ++i) decoder.window[i - size] = decoder.window[i];
  decoder.filled = static_cast<uint8_t>(decoder.filled - size);
  decoder.offset += size;
  return DecodeResult::kItem;
}

DecodeResult emitCommand(Decoder& decoder, Item& item, G group, uint8_t code, uint8_t size) {
  emit(decoder, item, ItemKind::kCommand, code, size);
  item.group = group;
  item.keyword = keywordFor(group, code);
  return DecodeResult::kItem;
}

// A byte that is an item by itself: text, a plain code, or raw.
DecodeResult emitSingle(Decoder& decoder, Item& item) {
  uint8_t byte = decoder.window[0];
  if (byte >= 0x20 && byte != 0x7F) {
    return emit(decoder, item, ItemKind::kText, byte, 1);
  }
  if (format::isPlainCommand(byte)) {
    return emitCommand(decoder, item, G::kPlainCode, byte, 1);
  }
  return emit(decoder, item, ItemKind::kRaw, byte, 1);
}

// The item that starts at window[0]. A form needs up to four bytes; one that the end of the file
// cuts short is no form: its lead byte stands alone, and the bytes after it are decoded on
// their own.
DecodeResult decodeAt(Decoder& decoder, Item& item) {
  const uint8_t* w = decoder.window;
  const uint8_t n = decoder.filled;
  switch (w[0]) {
    case format::kRepeatLead:
      if (n < 3) return emitCommand(decoder, item, G::kPlainCode, format::kRepeatLead, 1);
      emit(decoder, item, ItemKind::kRepeat, w[1], 3);
      item.count = item.bytes[2];
      return DecodeResult::kItem;
    case format::kScreenLead:
      if (n < 2) break;
      if (w[1] == format::kAttributeCode) {  // the attribute, plain or escaped
        if (n >= 3 && w[2] != format::kAttributeEscape) {
          return emit(decoder, item, ItemKind::kAttribute, w[2], 3);
        }
        if (n < 4) break;
        return emit(decoder, item, ItemKind::kAttribute,
                    static_cast<uint8_t>(w[3] - format::kEscapedBit), 4);
      }
      if (w[1] == format::kLocateCode) {  // locate, with its row and column
        if (n < 4) break;
        emitCommand(decoder, item, G::kGroup16, format::kLocateCode, 4);
        item.operands = 2;
        return DecodeResult::kItem;
      }
      return emitCommand(decoder, item, G::kGroup16, w[1], 2);
    case format::kPercentLead:
      // "%" is text too: only the percent group's own codes make it a command.
      if (n >= 2 && keywordFor(G::kGroupPercent, w[1]) != nullptr) {
        return emitCommand(decoder, item, G::kGroupPercent, w[1], 2);
      }
      return emit(decoder, item, ItemKind::kText, format::kPercentLead, 1);
    default:
      if (n >= 2 && format::isLeadByte(w[0])) {
        // A group of one lead byte and its code, or of two lead bytes and its code.
        G group = format::groupLedBy(w[0], w[1]);
        if (leadBytes(group).count == 1) return emitCommand(decoder, item, group, w[1], 2);
        if (n >= 3) return emitCommand(decoder, item, group, w[2], 3);
      }
      break;
  }
  return emitSingle(decoder, item);
}

}  // namespace

void startDecoder(Decoder& decoder, ByteSource& source) {
  decoder.source = &source;
  decoder.filled = 0;
  decoder.offset = 0;
}

DecodeResult nextItem(Decoder& decoder, Item& item) {
  Fill first = fill(decoder, 1);
  if (first == Fill::kFailed) return DecodeResult::kReadError;
  if (first == Fill::kShort) return DecodeResult::kEnd;
  if (first == Fill::kWaiting) return DecodeResult::kNeedBytes;
  if (format::isLeadByte(decoder.window[0])) {
    Fill rest = fill(decoder, 4);
    if (rest == Fill::kFailed) return DecodeResult::kReadError;
    if (rest == Fill::kWaiting) return DecodeResult::kNeedBytes;
  }
  return decodeAt(decoder, item);
}

}  // namespace irtl::display
