#include "screen/sauce_record.h"

#include <algorithm>

namespace irtl::screen {

namespace {

using namespace sauce_layout;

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
  putText(record, kDateAt, kDateSize, fields.date);
  putLittleEndian(record, kFileSizeAt, fields.artSize, 4);
  record[kDataTypeAt] = static_cast<char>(kCharacterData);
  record[kFileTypeAt] = static_cast<char>(kAnsiFile);
  putLittleEndian(record, kInfoAt, fields.width, 2);
  putLittleEndian(record, kInfoAt + 2, fields.height, 2);
  record[kCommentsAt] = static_cast<char>(std::min(fields.comments.size(), kMostCommentLines));
  record[kFlagsAt] = static_cast<char>((fields.flags & ~kIceFlag) | (fields.ice ? kIceFlag : 0));
  putText(record, kFontAt, kFontSize, fields.font);
  return record;
}

std::string sauceComments(const SauceRecord& fields) {
  size_t lines = std::min(fields.comments.size(), kMostCommentLines);
  if (lines == 0) return {};
  std::string block(kCommentId.size() + lines * kCommentLineSize, ' ');
  block.replace(0, kCommentId.size(), kCommentId);
  for (size_t i = 0; i < lines; ++i) {
    putText(block, kCommentId.size() + i * kCommentLineSize, kCommentLineSize, fields.comments[i]);
  }
  return block;
}

std::string sauceDate(uint32_t date) {
  if (date == 0) return {};
  std::string digits(kDateSize, '0');
  for (size_t i = kDateSize; i-- > 0; date /= 10) digits[i] = static_cast<char>('0' + date % 10);
  return digits;
}

}  // namespace irtl::screen
