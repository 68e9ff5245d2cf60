#include "ansi/wider_art.h"

#include <algorithm>

#include "platform/name_syntax.h"
#include "toolkit/file_names.h"

namespace irtl::ansi {

namespace {

constexpr uint64_t kFewestLinesOfOneWidth = 4;
constexpr size_t kMostNameDigits = 4;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The width past the last column that more than three quarters of the lines drawing a glyph
// reach, the line being read counted too; 0 when there is none.
uint32_t widthOfMostLines(const AnsiScreen& screen) {
  uint64_t linesDrawn = screen.linesDrawn + (screen.lineWidth > 0 ? 1 : 0);
  for (uint32_t width = screen.columns + 1; width <= kMaxWidth; ++width) {
    uint64_t lines = screen.longLinesOfWidth[width] + (screen.lineWidth == width ? 1 : 0);
    if (lines >= kFewestLinesOfOneWidth && 4 * lines > 3 * linesDrawn) return width;
  }
  return 0;
}

}  // namespace

uint32_t widthInName(std::string_view name) {
  std::string_view part = name.substr(lastPartAt(name));
  part = part.substr(0, toolkit::extensionAt(part));
  uint32_t found = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '-' && part[i] != '_') continue;
    size_t end = i + 1;
    while (end < part.size() && isDigit(part[end])) ++end;
    size_t digits = end - (i + 1);
    if (digits == 0 || digits > kMostNameDigits) continue;
    uint32_t width = 0;
    for (size_t d = i + 1; d < end; ++d) width = width * 10 + static_cast<uint32_t>(part[d] - '0');
    if (width >= 1 && width <= kMaxWidth) found = width;
  }
  return found;
}

WiderArt widerArt(const AnsiScreen& screen, const ArtRead& read) {
  if (read.widthGiven || screen.tallies[kWraps].count == 0) return {};
  uint32_t sauceWidth = std::min(read.sauce.width, kMaxWidth);
  if (read.widthIgnored && sauceWidth > screen.columns) return {WidthSign::kSauce, sauceWidth};
  if (read.nameWidth > screen.columns) return {WidthSign::kName, read.nameWidth};
  uint32_t width = widthOfMostLines(screen);
  if (width != 0) return {WidthSign::kLines, width};
  return {};
}

std::string widerArtText(const WiderArt& wider) {
  std::string text = "the art looks " + std::to_string(wider.width) + " columns wide (";
  switch (wider.sign) {
    case WidthSign::kSauce:
      return text + "its SAUCE record says so)";
    case WidthSign::kName:
      return text + "its name says so)";
    default:
      return text + "most of its lines are)";
  }
}

}  // namespace irtl::ansi
