// The SAUCE record that may stand at the end of an ANSI art file, after the 0x1A that ends the
// art: 128 bytes starting "SAUCE00" with the title, the author, the group and, for character
// art, the width in columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace irtl::ansi {

inline constexpr size_t kSauceSize = 128;

struct Sauce {
  bool present = false;
  std::string title;  // trailing blanks and NUL bytes dropped
  std::string author;
  std::string group;
  uint32_t width = 0;  // 0: the record gives none
};

// Reads the record from the last kSauceSize bytes of a file; false (and `sauce` empty) when
// they are no SAUCE record.
bool readSauce(const uint8_t* record, Sauce& sauce);

}  // namespace irtl::ansi
