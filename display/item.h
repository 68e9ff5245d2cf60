// The items of a display file: what its bytes mean, one step of the display at a time.
//
// A display file is text with commands stored as control bytes. The decoder (decoder.h) cuts it
// into items, left to right; each item stands for one to four bytes of the file, and the items
// together stand for every byte exactly once, in order. A lead byte (format::isLeadByte in
// language/display_format.h: 0x06, 0x0F, 0x10, 0x16, 0x19, 0x25) takes the bytes after it into
// one item when they make one of the forms below; otherwise it is an item of its own and
// decoding goes on with the byte after it.
#pragma once

#include <cstdint>

#include "language/keyword_table.h"

namespace irtl::display {

enum class ItemKind : uint8_t {
  // A byte shown as its glyph: 0x20 to 0x7E and 0x80 to 0xFF. `value` is the byte.
  kText,
  // 0x19 b n: n copies of the byte b. `value` is b, `count` is n (any value the file holds;
  // irtc itself stores only counts of 4 to 127 other than 26).
  kRepeat,
  // 0x16 0x01 a: the attribute becomes a (foreground in the low four bits, background in the
  // high four). When a is 0x10, a fourth byte x follows and the attribute is x less 0x80.
  // `value` is the attribute; `size` tells the two forms apart (3 or 4).
  kAttribute,
  // A command, with or without a keyword: its group's lead bytes and a code (see leadBytes in
  // language/keyword_codes.h), or for the plain codes (format::isPlainCommand: 0x01 to 0x05,
  // 0x07 to 0x0D) the code byte alone, and 0x19 when fewer than two bytes follow it. `group`
  // and `value` (the code) say which; `keyword` is its entry in the keyword table, or nullptr
  // for a code the table names no keyword for (so 0x06 0x41 is a command of the 0x06 group
  // without a keyword). The percent group (0x25) is the exception: a "%" before any other
  // code is text. Locate (0x16 0x08) takes the row and the column after it as its operands:
  // `bytes[2]` and `bytes[3]`.
  kCommand,
  // Any other byte on its own: a control byte without a keyword (0x00, 0x0E, 0x11 to 0x18,
  // 0x1A to 0x1F, 0x7F), or a lead byte whose form the end of the file cuts short.
  kRaw,
};

struct Item {
  ItemKind kind = ItemKind::kRaw;
  uint8_t value = 0;  // the byte, the repeated byte, the attribute or the code (see ItemKind)
  uint8_t count = 0;  // kRepeat only
  KeywordGroup group = KeywordGroup::kPlainCode;  // kCommand only
  const Keyword* keyword = nullptr;               // kCommand only; may be nullptr
  uint8_t operands = 0;   // kCommand: the last bytes of the item that follow the code
  uint8_t size = 0;       // bytes of the file the item stands for
  uint8_t bytes[4] = {};  // those bytes, as the file holds them
  uint64_t offset = 0;    // position of the first of them in the file
};

}  // namespace irtl::display
