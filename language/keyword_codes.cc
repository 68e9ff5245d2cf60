#include "language/keyword_codes.h"

#include <array>
#include <cstddef>

namespace irtl {

namespace {

constexpr size_t kGroupCount = static_cast<size_t>(KeywordGroup::kComment) + 1;

// For each group and code, the keyword's table index plus one; 0 where the group has none.
using CodeIndex = std::array<std::array<uint8_t, 256>, kGroupCount>;

CodeIndex buildIndex() {
  CodeIndex index{};
  const auto& table = keywordTable();
  for (size_t i = 0; i < table.size(); ++i) {
    index[static_cast<size_t>(table[i].group)][table[i].code] = static_cast<uint8_t>(i + 1);
  }
  return index;
}

}  // namespace

const Keyword* keywordFor(KeywordGroup group, uint8_t code) {
  static const CodeIndex index = buildIndex();
  uint8_t at = index[static_cast<size_t>(group)][code];
  return at == 0 ? nullptr : &keywordTable()[at - 1u];
}

}  // namespace irtl
