#include "ansi/sauce.h"

#include <cstring>

namespace irtl::ansi {

namespace {

constexpr size_t kTitleAt = 7;
constexpr size_t kTitleSize = 35;
constexpr size_t kAuthorAt = 42;
constexpr size_t kAuthorSize = 20;
constexpr size_t kGroupAt = 62;
constexpr size_t kGroupSize = 20;
constexpr size_t kDataTypeAt = 94;
constexpr size_t kWidthAt = 96;
constexpr uint8_t kCharacterData = 1;

std::string field(const uint8_t* record, size_t at, size_t size) {
  std::string text(reinterpret_cast<const char*>(record + at), size);
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

bool readSauce(const uint8_t* record, Sauce& sauce) {
  sauce = Sauce{};
  if (std::memcmp(record, "SAUCE00", 7) != 0) return false;
  sauce.present = true;
  sauce.title = field(record, kTitleAt, kTitleSize);
  sauce.author = field(record, kAuthorAt, kAuthorSize);
  sauce.group = field(record, kGroupAt, kGroupSize);
  if (record[kDataTypeAt] == kCharacterData) {
    sauce.width = static_cast<uint32_t>(record[kWidthAt] | record[kWidthAt + 1] << 8);
  }
  return true;
}

}  // namespace irtl::ansi
