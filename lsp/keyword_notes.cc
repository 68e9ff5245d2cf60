#include "lsp/keyword_notes.h"

#include <cstring>

#include "language/display_format.h"
#include "language/keyword_codes.h"

namespace irtl::lsp {

namespace {

struct Note {
  const char* keyword;
  const char* meaning;
};

// The keywords with a meaning of their own; the colours and the class-letter groups are
// described by rule below.
constexpr Note kNotes[] = {
    {"on", "between two colours: the second is the background ([yellow on red])"},
    {"blink", "sets bit 7 of the attribute: the text after it blinks"},
    {"up", "moves the cursor one row up, not past the top"},
    {"down", "moves the cursor one row down"},
    {"left", "moves the cursor one column left, not past column 1"},
    {"right", "moves the cursor one column right, not past column 80"},
    {"cleol", "blanks the line from the cursor to column 80 in the current colours"},
    {"locate", "moves the cursor to the row and column of the next two bytes ([locate][5][10])"},
    {"enter", "waits for the caller to press Enter"},
    {"ckoff", "turns key checking off: a key the caller presses no longer stops the display"},
    {"ckon", "turns key checking on: a key the caller presses stops the display"},
    {"more", "asks the caller More? before the display goes on"},
    {"moreon", "turns the More? prompt at each full screen on"},
    {"bell", "rings the caller's bell"},
    {"bs", "backspace: the cursor one column left, nothing erased"},
    {"tab", "the cursor to the next tab stop (columns 9, 17, ... 73)"},
    {"lf", "line feed: the cursor one row down, in the same column"},
    {"moreoff", "turns the More? prompt at each full screen off"},
    {"cls", "clears the screen in cyan on black, the cursor to the top left"},
    {"cr", "carriage return: the cursor to column 1"},
    {"repeat", "the next byte as often as the byte after it says ([repeat][45][10]: ten -)"},
    {"quote", "field: a quote the board picks"},
    {"user", "field: the caller's name"},
    {"city", "field: the caller's city"},
    {"date", "field: today's date"},
    {"usercall", "field: how many times the caller has called"},
    {"fname", "field: the caller's first name"},
    {"pause", "waits for a key before the display goes on"},
    {"minutes", "field: the minutes the caller has been on"},
    {"length", "field: the minutes the caller may stay"},
    {"hangup", "ends the call"},
    {"remain", "field: the minutes the caller has left"},
    {"timeoff", "field: the time the caller must be off"},
    {"syscall", "field: how many calls the board has had"},
    {"netdl", "field: the caller's downloads less uploads"},
    {"time", "field: the time of day"},
    {"ansreq", "asks the caller whether to show ANSI colours"},
    {"ansopt", "the caller's choice of ANSI colours"},
    {"ul", "field: the caller's uploads"},
    {"dl", "field: the caller's downloads"},
    {"ratio", "field: the caller's ratio of downloads to uploads"},
    {"store", "stores the caller's answer"},
    {"readln", "reads a line from the caller"},
    {"open", "opens a door (an outside program)"},
    {"post", "lets the caller post a message"},
    {"dos", "runs a DOS command"},
    {"subdir", "changes to another file area"},
    {"onexit", "what the board does when the caller leaves"},
    {"quit", "ends the display"},
    {"menu", "goes to a menu"},
    {"display", "shows another display file"},
    {"top", "goes back to the top menu"},
    {"choice", "takes the caller's choice"},
    {"goto", "goes to the position that the label after it holds ([goto menu])"},
    {"language", "selects the caller's language"},
    {"color", "the start of what only callers with colour see"},
    {"endcolor", "the end of what only callers with colour see"},
    {"hex", "the format %X: a value in hexadecimal"},
    {"decimal", "the format %d: a value in decimal"},
    {"unsigned", "the format %u: a value in decimal, without a sign"},
    {"string", "the format %s: a value as text"},
    {"include", "compiles the named source file in place of the token"},
    {"copy", "puts the named file's bytes into the display file unchanged"},
    {"link", "accepted and does nothing"},
    {"comment", "the rest of the token is a comment: it produces nothing"},
};

const char* classSuffixMeaning(KeywordGroup group) {
  switch (group) {
    case KeywordGroup::kGroup10:
      return "the file command";
    case KeywordGroup::kGroup10L:
      return "the line command";
    case KeywordGroup::kGroup10B:
      return "the below command";
    case KeywordGroup::kGroup10Q:
      return "the equal command";
    default:
      return "the exclude command";
  }
}

}  // namespace

std::string_view groupName(KeywordGroup group) {
  switch (group) {
    case KeywordGroup::kColour:
      return "colour";
    case KeywordGroup::kOn:
      return "colour phrase";
    case KeywordGroup::kGroup16:
      return "screen code";
    case KeywordGroup::kPlainCode:
      return "plain code";
    case KeywordGroup::kGroup06:
      return "field code";
    case KeywordGroup::kGroup0F:
      return "control code";
    case KeywordGroup::kGroup10:
    case KeywordGroup::kGroup10L:
    case KeywordGroup::kGroup10B:
    case KeywordGroup::kGroup10Q:
    case KeywordGroup::kGroup10X:
      return "class code";
    case KeywordGroup::kGroupPercent:
      return "format code";
    case KeywordGroup::kDirective:
      return "directive";
    case KeywordGroup::kComment:
      return "comment";
  }
  return {};
}

std::string hexBytes(const uint8_t* bytes, size_t count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) text.push_back(' ');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 15]);
  }
  return text;
}

std::string keywordBytes(const Keyword& keyword, uint8_t code) {
  uint8_t bytes[format::kLongestAttribute];
  size_t count = 0;
  switch (keyword.group) {
    case KeywordGroup::kColour:
      count = format::attributeBytes(code, bytes);
      break;
    case KeywordGroup::kOn:
    case KeywordGroup::kDirective:
    case KeywordGroup::kComment:
      break;
    default: {
      LeadBytes lead = leadBytes(keyword.group);
      if (lead.count >= 1) bytes[count++] = lead.first;
      if (lead.count >= 2) bytes[count++] = lead.second;
      bytes[count++] = code;
    }
  }
  return hexBytes(bytes, count);
}

std::string keywordBytes(const Keyword& keyword) {
  return keywordBytes(keyword, keyword.code);
}

std::string keywordMeaning(const Keyword& keyword) {
  std::string_view name(keyword.name, keyword.length);
  switch (keyword.group) {
    case KeywordGroup::kColour:
      return "colour " + std::to_string(keyword.code) +
             ": the foreground as the first word, the background after on";
    case KeywordGroup::kGroup10:
    case KeywordGroup::kGroup10L:
    case KeywordGroup::kGroup10B:
    case KeywordGroup::kGroup10Q:
    case KeywordGroup::kGroup10X:
      return std::string(classSuffixMeaning(keyword.group)) + " of class " +
             static_cast<char>(keyword.code);
    default:
      break;
  }
  for (const Note& note : kNotes) {
    if (name == note.keyword) return note.meaning;
  }
  return {};
}

}  // namespace irtl::lsp
