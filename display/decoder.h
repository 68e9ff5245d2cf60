// Decoding a display file into items (item.h), in one pass and in constant memory: the
// decoder looks at most four bytes ahead.
//
//   ByteSource source;
//   startSource(source, platform, handle);
//   Decoder decoder;
//   startDecoder(decoder, source);
//   Item item;
//   while (nextItem(decoder, item) == DecodeResult::kItem) { ... }
#pragma once

#include <cstdint>

#include "display/byte_source.h"
#include "display/item.h"

namespace irtl::display {

struct Decoder {
  ByteSource* source = nullptr;
  uint8_t window[4] = {};  // bytes taken from the source and not yet part of an item
  uint8_t filled = 0;
  uint64_t offset = 0;  // position in the file of window[0]
};

enum class DecodeResult : uint8_t {
  kItem,       // `item` holds the next item
  kEnd,        // every byte of the file is in an item
  kReadError,  // a read failed; the items before stand, nothing after can be known
  kNeedBytes,  // a fed source has no more bytes yet: feed it, then ask again
};

void startDecoder(Decoder& decoder, ByteSource& source);
DecodeResult nextItem(Decoder& decoder, Item& item);

}  // namespace irtl::display
