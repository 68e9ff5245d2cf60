#include "lsp/line_map.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace irtl::lsp {

namespace {

uint32_t clamped(uint64_t value) {
  return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

void LineMap::build(std::string_view bytes, std::vector<uint64_t> wide) {
  // A source may have a million lines: the list takes the room it needs, no more.
  size_t breaks = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    breaks +=
        bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
  }
  starts_.clear();
  starts_.reserve(breaks + 1);
  starts_.push_back(0);
  crLf_.assign(breaks, false);
  size_ = bytes.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    char byte = bytes[i];
    if (byte != '\n' && byte != '\r') continue;
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      crLf_[starts_.size() - 1] = true;
      ++i;
    }
    starts_.push_back(i + 1);
  }
  wide_ = std::move(wide);
}

uint64_t LineMap::lineEnd(size_t line) const {
  if (line + 1 >= starts_.size()) return size_;
  return starts_[line + 1] - (crLf_[line] ? 2 : 1);
}

size_t LineMap::widesBefore(uint64_t offset) const {
  return static_cast<size_t>(std::lower_bound(wide_.begin(), wide_.end(), offset) - wide_.begin());
}

TextPosition LineMap::positionOf(uint64_t offset) const {
  offset = std::min(offset, size_);
  size_t line = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin()) -
                1;
  uint64_t start = starts_[line];
  uint64_t units = offset - start + (widesBefore(offset) - widesBefore(start));
  return {clamped(line), clamped(units)};
}

uint64_t LineMap::offsetOf(TextPosition position) const {
  if (position.line >= starts_.size()) return size_;
  const uint64_t start = starts_[position.line];
  const uint64_t end = lineEnd(position.line);
  const uint64_t character = position.character;
  // The line's wide characters, the k-th at the unit of its byte plus k (one more for each
  // before it), which grows with k: a binary search finds the first at or after the position,
  // so that a place far along a long line costs what one near its start does.
  const size_t first = widesBefore(start);
  auto unitOf = [&](size_t w) { return wide_[w] - start + (w - first); };
  size_t low = first;
  size_t high = widesBefore(end);
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (unitOf(middle) < character) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == first) return std::min(start + character, end);
  // After the last wide character before the position; one inside its pair of units falls
  // after the character.
  const uint64_t unit = unitOf(low - 1);
  const uint64_t beyond = character >= unit + 2 ? character - unit - 2 : 0;
  return std::min(wide_[low - 1] + 1 + beyond, end);
}

}  // namespace irtl::lsp
