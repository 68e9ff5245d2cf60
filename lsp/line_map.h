// Places in a text as the protocol counts them: a line and a character (UTF-16 units) within
// it. Lines end at LF, CR LF and at a CR alone; the text is source bytes, each one unit, but
// the characters the editor gave beyond U+FFFF (one byte '?' here) take two.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace irtl::lsp {

struct TextPosition {
  uint32_t line = 0;
  uint32_t character = 0;
  bool operator==(const TextPosition&) const = default;
};

class LineMap {
 public:
  // `wide`: the offsets of the bytes that stand for two units, ascending; the map keeps them.
  void build(std::string_view bytes, std::vector<uint64_t> wide = {});
  const std::vector<uint64_t>& wide() const { return wide_; }

  TextPosition positionOf(uint64_t offset) const;
  // The offset of a position; a character past the line's end is the line's end, a line past
  // the last is the end of the text.
  uint64_t offsetOf(TextPosition position) const;

 private:
  uint64_t lineEnd(size_t line) const;  // where its line break starts
  size_t widesBefore(uint64_t offset) const;

  std::vector<uint64_t> starts_;  // of each line
  std::vector<bool> crLf_;        // whether each line's break is CR LF (else one byte)
  std::vector<uint64_t> wide_;
  uint64_t size_ = 0;
};

}  // namespace irtl::lsp
