#include "viewer/exported_sauce.h"

namespace irtl::viewer {

namespace {

namespace layout = screen::sauce_layout;

constexpr uint8_t kLetterSpacing = 0x06;

std::string_view givenOr(const std::optional<std::string_view>& given, std::string_view record) {
  return given ? *given : record;
}

}  // namespace

screen::SauceRecord exportedSauce(const CommandLine& line, const ansi::Sauce& sauce, bool ice,
                                  std::string_view today) {
  screen::SauceRecord record;
  record.title = givenOr(line.title, sauce.title);
  record.author = givenOr(line.author, sauce.author);
  record.group = givenOr(line.group, sauce.group);
  record.date = sauce.date.empty() ? today : std::string_view(sauce.date);
  record.comments = sauce.comments;
  record.ice = ice;
  if (ansi::isTextArtRecord(sauce)) {
    record.flags = sauce.flags & ~layout::kIceFlag;
    if ((record.flags & kLetterSpacing) == 0) record.flags |= layout::kEightPixelLetters;
    if (!sauce.font.empty()) record.font = sauce.font;
  }
  return record;
}

}  // namespace irtl::viewer
