// The SAUCE record that ANSI art carries after the 0x1A that ends it: 128 bytes starting
// "SAUCE00" with the title, the author, the group, the date, the art's size and, for
// character art, its width and height in cells and how it is to be shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
inline constexpr uint8_t kAnsiFile = 1;  // the file type of ANSi character data
inline constexpr size_t kInfoAt = 96;  // four numbers of 2 bytes: width and height of character art
inline constexpr size_t kCommentsAt = 104;
inline constexpr size_t kFlagsAt = 105;
inline constexpr size_t kFontAt = 106;
inline constexpr size_t kFontSize = 22;
inline constexpr uint8_t kIceFlag = 0x01;            // bit 7 of an attribute is a bright background
inline constexpr uint8_t kEightPixelLetters = 0x02;  // letter spacing 01: the 8-pixel font
// The comment block before the record: its id, then lines of 64 bytes, at most 255.
inline constexpr std::string_view kCommentId = "COMNT";
inline constexpr size_t kCommentLineSize = 64;
inline constexpr size_t kMostCommentLines = 255;
}  // namespace sauce_layout

struct SauceRecord {
  std::string_view title;  // PC character set text, at most sauce_layout::kTitleSize bytes
  std::string_view author;
  std::string_view group;
  std::string_view date;  // CCYYMMDD as the record holds it; empty leaves the field blank
  uint32_t artSize = 0;   // the bytes of the art before its 0x1A
  uint16_t width = 80;    // in cells
  uint16_t height = 0;    // in rows
  bool ice = false;       // bit 7 of an attribute is a bright background, not blinking
  // The other flags: the letter spacing, the aspect ratio and the bits the format leaves open.
  uint8_t flags = sauce_layout::kEightPixelLetters;
  std::string_view font = "IBM VGA";
  std::span<const std::string> comments;  // the lines of the comment block, at most 255 taken
};

// The 128 bytes of an ANSi character record: text fields padded with blanks (longer ones cut),
// the font name with NUL bytes.
std::string sauceRecord(const SauceRecord& record);

// The comment block that stands before the record: "COMNT" and each line padded with blanks to
// 64 bytes (a longer one cut); nothing when there are no lines.
std::string sauceComments(const SauceRecord& record);

// A date YYYYMMDD as the record's eight digits; 0 is no date (empty).
std::string sauceDate(uint32_t date);

}  // namespace irtl::screen
