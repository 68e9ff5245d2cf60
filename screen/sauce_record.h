// The SAUCE record that ANSI art carries after the 0x1A that ends it: 128 bytes starting
// "SAUCE00" with the title, the author, the group, the date, the art's size and, for
// character art, its width and height in cells and how it is to be shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace irtl::screen {

inline constexpr size_t kSauceRecordSize = 128;
inline constexpr size_t kSauceTitleSize = 35;
inline constexpr size_t kSauceAuthorSize = 20;
inline constexpr size_t kSauceGroupSize = 20;

struct SauceRecord {
  std::string_view title;  // PC character set text, at most kSauceTitleSize bytes
  std::string_view author;
  std::string_view group;
  uint32_t date = 0;      // YYYYMMDD; 0 leaves the field blank
  uint32_t artSize = 0;   // the bytes of the art before its 0x1A
  uint16_t width = 80;    // in cells
  uint16_t height = 0;    // in rows
  bool ice = false;       // bit 7 of an attribute is a bright background, not blinking
};

// The 128 bytes of an ANSi character record: text fields padded with blanks (longer ones cut),
// the font "IBM VGA" with 8-pixel letter spacing.
std::string sauceRecord(const SauceRecord& record);

}  // namespace irtl::screen
