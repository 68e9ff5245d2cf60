// The byte format of a display file in one place: the bytes that lead commands, the forms they
// make, and how a run of equal bytes is stored. The compiler writes these forms and every reader
// takes them back by the same names. The groups' lead bytes come from the keyword table read the
// other way (leadBytes), and the commands of one byte from the table itself, so the predicates
// below follow the table: a code added there is a command here too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/keyword_codes.h"
#include "language/keyword_table.h"

namespace irtl::format {

// The lead bytes. Each may begin a form of more than one byte; a form that the end of the file
// cuts short is no form, and its lead byte stands alone.
inline constexpr uint8_t kScreenLead = leadBytes(KeywordGroup::kGroup16).first;        // 0x16
inline constexpr uint8_t kFieldLead = leadBytes(KeywordGroup::kGroup06).first;         // 0x06
inline constexpr uint8_t kControlLead = leadBytes(KeywordGroup::kGroup0F).first;       // 0x0F
inline constexpr uint8_t kClassLead = leadBytes(KeywordGroup::kGroup10).first;         // 0x10
inline constexpr uint8_t kPercentLead = leadBytes(KeywordGroup::kGroupPercent).first;  // "%"
// 0x19 b n: n copies of the byte b. It is also the code of the keyword "repeat", which gives the
// lead byte alone.
inline constexpr uint8_t kRepeatLead = 0x19;

// The attribute: 0x16 0x01 a. An attribute below 0x20 would read as a control code, so it is
// written escaped: 0x16 0x01 0x10, then the attribute with bit 7 set.
inline constexpr uint8_t kAttributeCode = 0x01;
inline constexpr uint8_t kAttributeEscape = 0x10;
inline constexpr uint8_t kEscapedBit = 0x80;
inline constexpr size_t kLongestAttribute = 4;

constexpr bool isEscapedAttribute(uint8_t attribute) {
  return attribute < 0x20;
}

// Puts the bytes of the form that sets `attribute` at `bytes` (room for kLongestAttribute);
// returns their count, 3 or 4.
constexpr size_t attributeBytes(uint8_t attribute, uint8_t* bytes) {
  bytes[0] = kScreenLead;
  bytes[1] = kAttributeCode;
  if (!isEscapedAttribute(attribute)) {
    bytes[2] = attribute;
    return 3;
  }
  bytes[2] = kAttributeEscape;
  bytes[3] = static_cast<uint8_t>(attribute + kEscapedBit);
  return 4;
}

// Locate: 0x16 0x08, then the row and the column (counted from 1) as two bytes.
inline constexpr uint8_t kLocateCode = 0x08;

// Runs of text: four or more equal bytes are stored as a repeat sequence, at most 127 in one. The
// count byte is never 26 (0x1A, the byte that ends a text file where display files are made): a
// run of 26 is stored as the byte itself and a run of 25.
inline constexpr unsigned kShortestStoredRun = 4;
inline constexpr unsigned kLongestRun = 127;
inline constexpr unsigned kNeverACount = 26;
inline constexpr size_t kLongestRunBytes = 4;

// Whether a repeat sequence with this count is one that the compiler writes.
constexpr bool storedAsRun(unsigned count) {
  return count >= kShortestStoredRun && count <= kLongestRun && count != kNeverACount;
}

// Puts the bytes that `count` (1 to 127) equal bytes of text are stored as at `bytes` (room for
// kLongestRunBytes); returns their count. Up to three stand as themselves, 26 as the byte and a
// run of 25, any other count as one sequence.
constexpr size_t runBytes(uint8_t byte, unsigned count, uint8_t* bytes) {
  if (count < kShortestStoredRun) {
    for (unsigned i = 0; i < count; ++i) bytes[i] = byte;
    return count;
  }
  size_t at = 0;
  if (count == kNeverACount) {
    bytes[at++] = byte;
    --count;
  }
  bytes[at++] = kRepeatLead;
  bytes[at++] = byte;
  bytes[at++] = static_cast<uint8_t>(count);
  return at;
}

// Whether `byte` may begin a form of more than one byte: the first lead byte of a command group,
// or the repeat lead.
constexpr bool isLeadByte(uint8_t byte) {
  for (uint8_t group = 0; group <= static_cast<uint8_t>(KeywordGroup::kComment); ++group) {
    LeadBytes lead = leadBytes(static_cast<KeywordGroup>(group));
    if (lead.count != 0 && lead.first == byte) return true;
  }
  return byte == kRepeatLead;
}

// The command group whose two lead bytes are `first` and `second`, or else the one that `first`
// leads alone; kPlainCode when `first` leads no group.
constexpr KeywordGroup groupLedBy(uint8_t first, uint8_t second) {
  KeywordGroup alone = KeywordGroup::kPlainCode;
  for (uint8_t group = 0; group <= static_cast<uint8_t>(KeywordGroup::kComment); ++group) {
    LeadBytes lead = leadBytes(static_cast<KeywordGroup>(group));
    if (lead.count == 0 || lead.first != first) continue;
    if (lead.count == 2 && lead.second == second) return static_cast<KeywordGroup>(group);
    if (lead.count == 1) alone = static_cast<KeywordGroup>(group);
  }
  return alone;
}

// A command of one byte: the code of a plain-code keyword, but the repeat lead, which is a
// command alone only where the file ends before its byte and count.
bool isPlainCommand(uint8_t byte);

// Whether a display file takes `byte` as a command, or as the start of one, wherever it stands
// and whatever follows: the commands of one byte and the lead bytes, but "%", which leads a
// command only before one of its group's codes and is text before anything else.
bool isCommandByte(uint8_t byte);

}  // namespace irtl::format
