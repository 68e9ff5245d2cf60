#include "ansi/art_info.h"

#include <string_view>

#include "ansi/wider_art.h"
#include "toolkit/shown_text.h"

namespace irtl::ansi {

namespace {

void line(std::string& out, std::string_view label, std::string_view value) {
  out.append(label).append(": ").append(value).append("\n");
}

void numberLine(std::string& out, std::string_view label, uint64_t value) {
  line(out, label, std::to_string(value));
}

// A number with its name, when it has one.
void namedLine(std::string& out, std::string_view label, uint8_t value, std::string_view name) {
  std::string text = std::to_string(value);
  if (!name.empty()) text.append(" (").append(name).append(")");
  line(out, label, text);
}

std::string_view dataTypeName(uint8_t type) {
  constexpr std::string_view kNames[] = {"none",   "character", "bitmap",
                                         "vector", "audio",     "binary text",
                                         "XBin",   "archive",   "executable"};
  return type < std::size(kNames) ? kNames[type] : std::string_view();
}

std::string_view fileTypeName(const Sauce& sauce) {
  if (sauce.dataType != screen::sauce_layout::kCharacterData) return {};
  switch (sauce.fileType) {
    case 0:
      return "ASCII";
    case 1:
      return "ANSI";
    case 2:
      return "ANSI animation";
    case 6:
      return "HTML";
    case 7:
      return "source code";
    default:
      return {};
  }
}

// CCYYMMDD as CCYY-MM-DD; anything else as it stands.
std::string shownDate(const std::string& date) {
  bool digits = date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return toolkit::shownText(date);
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::string_view twoBits(uint8_t value, std::string_view one, std::string_view two) {
  constexpr std::string_view kNone = "none given";
  constexpr std::string_view kUndefined = "3 (not defined)";
  return value == 0 ? kNone : value == 1 ? one : value == 2 ? two : kUndefined;
}

void recordLines(std::string& out, const Sauce& sauce) {
  line(out, "Title", toolkit::shownText(sauce.title));
  line(out, "Author", toolkit::shownText(sauce.author));
  line(out, "Group", toolkit::shownText(sauce.group));
  line(out, "Date", shownDate(sauce.date));
  numberLine(out, "File size", sauce.fileSize);
  namedLine(out, "Data type", sauce.dataType, dataTypeName(sauce.dataType));
  namedLine(out, "File type", sauce.fileType, fileTypeName(sauce));
  if (sauce.dataType != screen::sauce_layout::kCharacterData) {
    std::string info;
    for (uint16_t value : sauce.info)
      info.append(info.empty() ? "" : ", ").append(std::to_string(value));
    line(out, "Type information", info);
  }
  line(out, "iCE colours", sauce.ice ? "yes" : "no");
  line(out, "Letter spacing", twoBits(letterSpacing(sauce), "8 pixels", "9 pixels"));
  line(out, "Aspect ratio", twoBits(aspectRatio(sauce), "stretched", "square pixels"));
  line(out, "Font", toolkit::shownText(sauce.font));
  std::string comments = std::to_string(sauce.commentLines);
  if (sauce.commentLines > 0 && sauce.comments.empty()) {
    comments.append(" (no comment block before the record)");
  }
  line(out, "Comments", comments);
  for (const std::string& comment : sauce.comments) {
    out.append("  ").append(toolkit::shownText(comment)).append("\n");
  }
}

}  // namespace

std::string artInfo(const AnsiScreen& screen, const ArtRead& read) {
  std::string out;
  const Sauce& sauce = read.sauce;
  if (sauce.present) {
    recordLines(out, sauce);
  } else {
    out = "no SAUCE record\n";
  }
  std::string width = std::to_string(screen.columns);
  if (sauce.width != 0 && sauce.width != screen.columns) {
    width.append(" (the SAUCE record gives ").append(std::to_string(sauce.width)).append(")");
  }
  line(out, "Width", width);
  if (sauce.dataType == screen::sauce_layout::kCharacterData)
    numberLine(out, "Height", sauce.info[1]);
  numberLine(out, "Rows", screen.rows);
  if (uint64_t wraps = screen.tallies[kWraps].count; wraps != 0) {
    std::string wrapped = std::to_string(wraps);
    WiderArt wider = widerArt(screen, read);
    if (wider.sign != WidthSign::kNone) wrapped.append("; ").append(widerArtText(wider));
    line(out, "Wrapped rows", wrapped);
  }
  if (read.type != ArtType::kAnsi) line(out, "Type", artTypeName(read.type));
  return out;
}

std::string packEntryInfo(std::string_view name, std::string_view kind, uint64_t size,
                          const Sauce& sauce) {
  std::string out = toolkit::shownName(name);
  out.append(": ").append(kind).append(", ").append(std::to_string(size)).append(" bytes");
  if (sauce.present && !sauce.title.empty()) {
    out.append(", title \"").append(toolkit::shownText(sauce.title)).append("\"");
  }
  return out.append("\n");
}

}  // namespace irtl::ansi
