#include "ansi/sauce_in_source.h"

#include <iterator>

#include "screen/sauce_record.h"

namespace irtl::ansi {

namespace {

namespace layout = screen::sauce_layout;

// A comment token holds at most 255 bytes before its "]": a longer one is dropped unread.
constexpr size_t kMostBeforeBracket = 255;
constexpr std::string_view kOpening = "[comment sauce ";
constexpr std::string_view kMore = "more";
constexpr std::string_view kFlags = "flags";

// The text fields, in the order they are written (the flags come between the date and the
// font); a comment token adds a line.
enum TextField : int { kTitle, kAuthor, kGroup, kDate, kFont, kComment };
struct TextForm {
  std::string_view name;
  size_t most;
};
constexpr TextForm kTextForms[] = {
    {"title", layout::kTitleSize}, {"author", layout::kAuthorSize},
    {"group", layout::kGroupSize}, {"date", layout::kDateSize},
    {"font", layout::kFontSize},   {"comment", layout::kCommentLineSize},
};

// A flag word sets the bits `mask` of the flags to `value`.
struct FlagWord {
  std::string_view word;
  uint8_t mask;
  uint8_t value;
};
constexpr FlagWord kFlagWords[] = {
    {"ice", 0x01, 0x01},
    {"letters-8", 0x06, 0x02},
    {"letters-9", 0x06, 0x04},
    {"letters-3", 0x06, 0x06},
    {"aspect-stretched", 0x18, 0x08},
    {"aspect-square", 0x18, 0x10},
    {"aspect-3", 0x18, 0x18},
    {"bit-5", 0x20, 0x20},
    {"bit-6", 0x40, 0x40},
    {"bit-7", 0x80, 0x80},
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool standsAsItself(uint8_t byte) {
  return byte >= 0x20 && byte != 0x7F && byte != ']' && byte != '"' && byte != '\\';
}

// The field's text, of a record or of one being read.
template <typename Record>
auto& textOf(Record& sauce, int field) {
  switch (field) {
    case kTitle:
      return sauce.title;
    case kAuthor:
      return sauce.author;
    case kGroup:
      return sauce.group;
    case kDate:
      return sauce.date;
    case kFont:
      return sauce.font;
    default:
      return sauce.comments.back();
  }
}

// A token of a text field: its bytes between quotes, going on in tokens of "more" where one
// token cannot hold them.
void putText(std::string& out, std::string_view name, std::string_view text) {
  out.append(kOpening).append(name).append(" \"");
  // The bytes the token collects: all but its "[" (and the LF of its line end).
  size_t collected = kOpening.size() - 1 + name.size() + 2;
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    size_t size = standsAsItself(byte) ? 1 : 4;
    // Room for the byte, the closing quote and the CR.
    if (collected + size + 2 > kMostBeforeBracket) {
      out.append("\"\r\n]").append(kOpening).append(kMore).append(" \"");
      collected = kOpening.size() - 1 + kMore.size() + 2;
    }
    if (size == 1) {
      out.push_back(c);
    } else {
      out.append("\\x").push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 0x0F]);
    }
    collected += size;
  }
  out.append("\"\r\n]");
}

void putFlags(std::string& out, uint8_t flags) {
  if (flags == 0) return;
  out.append(kOpening).append(kFlags);
  for (const FlagWord& flag : kFlagWords) {
    if ((flags & flag.mask) == flag.value) out.append(" ").append(flag.word);
  }
  out.append("\r\n]");
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameWord(std::string_view word, std::string_view lowerCase) {
  if (word.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (lowered(word[i]) != lowerCase[i]) return false;
  }
  return true;
}

// The word at `at` or after the blanks there; `at` moves past it.
std::string_view nextWord(std::string_view text, size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  size_t start = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(start, at - start);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lowered(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The quoted text at `at` (after blanks) to the end of the token: false, with why not, when it
// is not one.
bool readQuoted(std::string_view text, size_t at, std::string& value, std::string& why) {
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at == text.size() || text[at] != '"') {
    why = "wants its text between double quotes";
    return false;
  }
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\') {
      value.push_back(text[at]);
      continue;
    }
    int high = at + 3 < text.size() && lowered(text[at + 1]) == 'x' ? hexValue(text[at + 2]) : -1;
    int low = high < 0 ? -1 : hexValue(text[at + 3]);
    if (low < 0) {
      why = "holds a backslash that is not followed by x and two hex digits";
      return false;
    }
    value.push_back(static_cast<char>(high << 4 | low));
    at += 3;
  }
  if (at == text.size()) {
    why = "has no closing quote";
    return false;
  }
  for (++at; at < text.size(); ++at) {
    if (!isBlank(text[at])) {
      why = "has more after its closing quote";
      return false;
    }
  }
  return true;
}

SauceToken readFlags(Sauce& sauce, std::string_view text, size_t at, std::string& problem) {
  uint8_t flags = 0;
  uint8_t given = 0;
  for (std::string_view word = nextWord(text, at); !word.empty(); word = nextWord(text, at)) {
    const FlagWord* found = nullptr;
    for (const FlagWord& flag : kFlagWords) {
      if (sameWord(word, flag.word)) found = &flag;
    }
    if (found == nullptr) {
      problem = "SAUCE flags: " + std::string(word) + " is none of";
      for (const FlagWord& flag : kFlagWords) problem.append(" ").append(flag.word);
      return SauceToken::kLeft;
    }
    if ((given & found->mask) != 0 && (flags & found->mask) != found->value) {
      problem = "SAUCE flags: " + std::string(word) + " and an earlier flag exclude each other";
      return SauceToken::kLeft;
    }
    given |= found->mask;
    flags |= found->value;
  }
  sauce.flags = flags;
  sauce.ice = (flags & layout::kIceFlag) != 0;
  return SauceToken::kTaken;
}

void makePresent(Sauce& sauce) {
  if (sauce.present) return;
  sauce.present = true;
  sauce.dataType = layout::kCharacterData;
  sauce.fileType = layout::kAnsiFile;
}

}  // namespace

std::string sauceInSource(const Sauce& sauce, bool formatIce) {
  std::string out;
  if (sauce.present) {
    for (int field : {kTitle, kAuthor, kGroup, kDate}) {
      if (!textOf(sauce, field).empty()) putText(out, kTextForms[field].name, textOf(sauce, field));
    }
  }
  bool textArt = isTextArtRecord(sauce);
  putFlags(out,
           static_cast<uint8_t>((textArt ? sauce.flags : 0) | (formatIce ? layout::kIceFlag : 0)));
  if (textArt && !sauce.font.empty()) putText(out, kTextForms[kFont].name, sauce.font);
  // Every comment line, the empty ones too: they keep their places.
  if (sauce.present) {
    for (const std::string& line : sauce.comments) putText(out, kTextForms[kComment].name, line);
  }
  return out;
}

namespace {

SauceToken takeToken(SauceReader& reader, std::string_view text, bool overLong,
                     std::string& problem) {
  size_t at = 0;
  // A "/" before the first word belongs to no word.
  while (at < text.size() && (isBlank(text[at]) || text[at] == '/')) ++at;
  if (!overLong && !text.empty() && text.back() == ']') text.remove_suffix(1);
  if (!sameWord(nextWord(text, at), "comment") || !sameWord(nextWord(text, at), "sauce")) {
    return SauceToken::kOther;
  }
  std::string_view name = nextWord(text, at);
  int field = -1;
  for (size_t i = 0; i < std::size(kTextForms); ++i) {
    if (sameWord(name, kTextForms[i].name)) field = static_cast<int>(i);
  }
  bool more = sameWord(name, kMore);
  bool flags = sameWord(name, kFlags);
  if (field < 0 && !more && !flags) return SauceToken::kOther;
  std::string label = "SAUCE " + std::string(name);
  if (overLong) {
    problem = label + " is over 255 bytes: the comment is dropped unread";
    return SauceToken::kLeft;
  }
  Sauce& sauce = reader.sauce;
  if (flags) {
    SauceToken read = readFlags(sauce, text, at, problem);
    if (read == SauceToken::kTaken) {
      makePresent(sauce);
      reader.lastText = -1;
    }
    return read;
  }
  std::string value;
  std::string why;
  if (!readQuoted(text, at, value, why)) {
    problem = label + " " + why;
    return SauceToken::kLeft;
  }
  if (more && reader.lastText < 0) {
    problem = label + " goes on from no text field of the record";
    return SauceToken::kLeft;
  }
  if (field == kComment && sauce.comments.size() == layout::kMostCommentLines) {
    problem = label + ": the record holds at most 255 comment lines";
    return SauceToken::kLeft;
  }
  makePresent(sauce);
  if (field == kComment) {
    sauce.comments.emplace_back();
    sauce.commentLines = static_cast<uint8_t>(sauce.comments.size());
  }
  if (!more) {
    reader.lastText = field;
    textOf(sauce, field).clear();
  }
  std::string& target = textOf(sauce, reader.lastText);
  size_t most = kTextForms[reader.lastText].most;
  target.append(value);
  if (target.size() <= most) return SauceToken::kTaken;
  target.resize(most);
  problem = "SAUCE " + std::string(kTextForms[reader.lastText].name) + " takes at most " +
            std::to_string(most) + " bytes; cut to: " + target;
  return SauceToken::kCut;
}

}  // namespace

SauceToken readSauceToken(SauceReader& reader, std::string_view text, bool overLong,
                          std::string& problem) {
  SauceToken read = takeToken(reader, text, overLong, problem);
  // A token left out leaves nothing for "more" to go on from.
  if (read == SauceToken::kLeft) reader.lastText = -1;
  return read;
}

}  // namespace irtl::ansi
