// The SAUCE record that may stand at the end of an ANSI art file, after the 0x1A that ends the
// art: 128 bytes starting "SAUCE00" (title, author, group, date, the file's size, its data
// and file type, four numbers and flags that the type gives a meaning, and a font name),
// after a block of comment lines ("COMNT" and 64 bytes a line) when the record counts any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/sauce_record.h"

namespace irtl::ansi {

// The record and the largest comment block before it.
inline constexpr size_t kMostSauceBytes =
    screen::sauce_layout::kRecordSize + screen::sauce_layout::kCommentId.size() +
    screen::sauce_layout::kMostCommentLines * screen::sauce_layout::kCommentLineSize;

struct Sauce {
  bool present = false;
  // The text fields, trailing blanks and NUL bytes dropped (the font name ends at its first
  // NUL byte).
  std::string title;
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD
  uint32_t fileSize = 0;
  uint8_t dataType = 0;
  uint8_t fileType = 0;
  uint16_t info[4] = {};  // TInfo1 to TInfo4: for character art the width and the height
  uint8_t flags = 0;
  std::string font;
  uint8_t commentLines = 0;           // as the record counts them
  std::vector<std::string> comments;  // the lines of the comment block, when it is there
  size_t size = 0;                    // bytes of the record and its comment block
  uint32_t width = 0;                 // character art: the columns; 0: the record gives none
  bool ice = false;                   // bit 7 of an attribute is a bright background
};

// Whether the record is of character art or binary text, the data whose flags and font name
// tell how the art is drawn.
inline bool isTextArtRecord(const Sauce& sauce) {
  return sauce.present && (sauce.dataType == screen::sauce_layout::kCharacterData ||
                           sauce.dataType == screen::sauce_layout::kBinaryTextData);
}

// The letter spacing and the aspect ratio the flags give (0: none given; 3 is not defined).
inline uint8_t letterSpacing(const Sauce& sauce) {
  return (sauce.flags >> 1) & 3;
}
inline uint8_t aspectRatio(const Sauce& sauce) {
  return (sauce.flags >> 3) & 3;
}

// Reads the record from the last `size` bytes of a file, which end at `end`: the record in the
// last sauce_layout::kRecordSize of them, the comment block before it. False (and `sauce` empty)
// when they hold no record.
bool readSauce(const uint8_t* end, size_t size, Sauce& sauce);

}  // namespace irtl::ansi
