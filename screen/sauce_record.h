// The SAUCE record that ANSI art carries after the 0x1A that ends it: 128 bytes starting
// "SAUCE00" with the title, the author, the group, the date, the art's size and, for
// character art, its width and height in cells and how it is to be shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace irtl::screen {

// Where the fields stand in the record and what they hold, for those who write it and those
// who read it.
namespace sauce_layout {
inline constexpr size_t kRecordSize = 128;
inline constexpr std::string_view kId = "SAUCE00";  // the record's first bytes
inline constexpr size_t kTitleAt = 7;
inline constexpr size_t kTitleSize = 35;
inline constexpr size_t kAuthorAt = 42;
inline constexpr size_t kAuthorSize = 20;
inline constexpr size_t kGroupAt = 62;
inline constexpr size_t kGroupSize = 20;
inline constexpr size_t kDateAt = 82;  // CCYYMMDD
inline constexpr size_t kDateSize = 8;
inline constexpr size_t kFileSizeAt = 90;  // 4 bytes, the lowest first
inline constexpr size_t kDataTypeAt = 94;
inline constexpr uint8_t kCharacterData = 1;  // data types
inline constexpr uint8_t kBinaryTextData = 5;
inline constexpr size_t kFileTypeAt = 95;
inline constexpr size_t kInfoAt = 96;  // four numbers of 2 bytes: width and height of character art
inline constexpr size_t kCommentsAt = 104;
inline constexpr size_t kFlagsAt = 105;
inline constexpr size_t kFontAt = 106;
inline constexpr size_t kFontSize = 22;
inline constexpr uint8_t kIceFlag = 0x01;  // bit 7 of an attribute is a bright background
}  // namespace sauce_layout

struct SauceRecord {
  std::string_view title;  // PC character set text, at most sauce_layout::kTitleSize bytes
  std::string_view author;
  std::string_view group;
  uint32_t date = 0;     // YYYYMMDD; 0 leaves the field blank
  uint32_t artSize = 0;  // the bytes of the art before its 0x1A
  uint16_t width = 80;   // in cells
  uint16_t height = 0;   // in rows
  bool ice = false;      // bit 7 of an attribute is a bright background, not blinking
};

// The 128 bytes of an ANSi character record: text fields padded with blanks (longer ones cut),
// the font "IBM VGA" with 8-pixel letter spacing.
std::string sauceRecord(const SauceRecord& record);

}  // namespace irtl::screen
