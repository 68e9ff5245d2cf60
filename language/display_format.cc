#include "language/display_format.h"

#include <array>

namespace irtl::format {

namespace {

enum ByteClass : uint8_t {
  kPlainCommandClass = 0x01,
  kCommandClass = 0x02,
};

// Read from the keyword table once.
std::array<uint8_t, 256> buildClasses() {
  std::array<uint8_t, 256> classes{};
  for (const Keyword& keyword : keywordTable()) {
    if (keyword.group == KeywordGroup::kPlainCode && !isLeadByte(keyword.code)) {
      classes[keyword.code] |= kPlainCommandClass | kCommandClass;
    }
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (isLeadByte(static_cast<uint8_t>(byte)) && byte != kPercentLead) {
      classes[byte] |= kCommandClass;
    }
  }
  return classes;
}

const std::array<uint8_t, 256>& classes() {
  static const std::array<uint8_t, 256> table = buildClasses();
  return table;
}

}  // namespace

bool isPlainCommand(uint8_t byte) {
  return (classes()[byte] & kPlainCommandClass) != 0;
}

bool isCommandByte(uint8_t byte) {
  return (classes()[byte] & kCommandClass) != 0;
}

}  // namespace irtl::format
