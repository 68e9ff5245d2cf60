#include "ansi/sauce.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace irtl::ansi {

namespace {

using namespace screen::sauce_layout;

std::string field(const uint8_t* at, size_t size) {
  std::string text(reinterpret_cast<const char*>(at), size);
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

uint16_t twoBytes(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

}  // namespace

bool readSauce(const uint8_t* end, size_t size, Sauce& sauce) {
  sauce = Sauce{};
  if (size < kRecordSize) return false;
  const uint8_t* record = end - kRecordSize;
  if (std::memcmp(record, kId.data(), kId.size()) != 0) return false;
  sauce.present = true;
  sauce.size = kRecordSize;
  sauce.title = field(record + kTitleAt, kTitleSize);
  sauce.author = field(record + kAuthorAt, kAuthorSize);
  sauce.group = field(record + kGroupAt, kGroupSize);
  sauce.date = field(record + kDateAt, kDateSize);
  sauce.fileSize = static_cast<uint32_t>(twoBytes(record + kFileSizeAt) |
                                         twoBytes(record + kFileSizeAt + 2) << 16);
  sauce.dataType = record[kDataTypeAt];
  sauce.fileType = record[kFileTypeAt];
  for (size_t i = 0; i < 4; ++i) sauce.info[i] = twoBytes(record + kInfoAt + 2 * i);
  sauce.commentLines = record[kCommentsAt];
  sauce.flags = record[kFlagsAt];
  const uint8_t* font = record + kFontAt;
  sauce.font = field(font, static_cast<size_t>(std::find(font, font + kFontSize, 0) - font));
  if (sauce.dataType == kCharacterData) sauce.width = sauce.info[0];
  sauce.ice = isTextArtRecord(sauce) && (sauce.flags & kIceFlag) != 0;

  size_t block = kCommentId.size() + sauce.commentLines * kCommentLineSize;
  if (sauce.commentLines > 0 && size >= kRecordSize + block &&
      std::memcmp(record - block, kCommentId.data(), kCommentId.size()) == 0) {
    const uint8_t* line = record - block + kCommentId.size();
    for (uint8_t i = 0; i < sauce.commentLines; ++i, line += kCommentLineSize) {
      sauce.comments.push_back(field(line, kCommentLineSize));
    }
    sauce.size += block;
  }
  return true;
}

}  // namespace irtl::ansi
