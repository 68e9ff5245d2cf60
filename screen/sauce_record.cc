#include "screen/sauce_record.h"

#include <algorithm>

namespace irtl::screen {

namespace {

using namespace sauce_layout;

constexpr uint8_t kAnsiFile = 1;
constexpr uint8_t kEightPixelLetters = 0x02;  // letter spacing 01: the 8-pixel font

void putText(std::string& record, size_t at, size_t size, std::string_view text) {
  record.replace(at, std::min(size, text.size()), text.substr(0, size));
}

void putLittleEndian(std::string& record, size_t at, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string sauceRecord(const SauceRecord& fields) {
  std::string record(kRecordSize, '\0');
  record.replace(0, kId.size(), kId);
  record.replace(kTitleAt, kDateAt + kDateSize - kTitleAt, kDateAt + kDateSize - kTitleAt, ' ');
  putText(record, kTitleAt, kTitleSize, fields.title);
  putText(record, kAuthorAt, kAuthorSize, fields.author);
  putText(record, kGroupAt, kGroupSize, fields.group);
  if (fields.date != 0) {
    uint32_t date = fields.date;
    for (size_t i = kDateSize; i-- > 0; date /= 10)
      record[kDateAt + i] = static_cast<char>('0' + date % 10);
  }
  putLittleEndian(record, kFileSizeAt, fields.artSize, 4);
  record[kDataTypeAt] = static_cast<char>(kCharacterData);
  record[kFileTypeAt] = static_cast<char>(kAnsiFile);
  putLittleEndian(record, kInfoAt, fields.width, 2);
  putLittleEndian(record, kInfoAt + 2, fields.height, 2);
  record[kFlagsAt] = static_cast<char>(kEightPixelLetters | (fields.ice ? kIceFlag : 0));
  putText(record, kFontAt, kFontSize, "IBM VGA");
  return record;
}

}  // namespace irtl::screen
