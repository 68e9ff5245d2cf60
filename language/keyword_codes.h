// The keyword table read the other way: from the bytes of a display file to the keywords that
// produce them.
#pragma once

#include <cstdint>

#include "language/keyword_table.h"

namespace irtl {

// The keyword of `group` whose code is `code`, or nullptr when the group has none. For the
// colours the code is the colour number (0 to 15).
const Keyword* keywordFor(KeywordGroup group, uint8_t code);

// The bytes a command group puts before its code: one (0x16, 0x06, 0x0F, 0x10, 0x25) or two
// (0x10 and a second byte); none for the plain codes, which stand alone.
struct LeadBytes {
  uint8_t count = 0;
  uint8_t first = 0;
  uint8_t second = 0;
};

constexpr LeadBytes leadBytes(KeywordGroup group) {
  switch (group) {
    case KeywordGroup::kGroup16:
      return {1, 0x16, 0};
    case KeywordGroup::kGroup06:
      return {1, 0x06, 0};
    case KeywordGroup::kGroup0F:
      return {1, 0x0F, 0};
    case KeywordGroup::kGroup10:
      return {1, 0x10, 0};
    case KeywordGroup::kGroup10L:
      return {2, 0x10, 0x4C};
    case KeywordGroup::kGroup10B:
      return {2, 0x10, 0x42};
    case KeywordGroup::kGroup10Q:
      return {2, 0x10, 0x51};
    case KeywordGroup::kGroup10X:
      return {2, 0x10, 0x58};
    case KeywordGroup::kGroupPercent:
      return {1, 0x25, 0};
    default:
      return {};
  }
}

}  // namespace irtl
