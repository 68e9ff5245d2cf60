#include "testkit/stored_text.h"

namespace irtl::testkit {

std::string storedText(std::string_view text) {
  std::string out;
  auto put = [&out](char byte, size_t count) {
    if (count < 4) {
      out.append(count, byte);
      return;
    }
    if (count == 26) {
      out += byte;
      count = 25;
    }
    out += '\x19';
    out += byte;
    out += static_cast<char>(count);
  };
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    ++count;
    if (count == 127 || i + 1 == text.size() || text[i + 1] != text[i]) {
      put(text[i], count);
      count = 0;
    }
  }
  return out;
}

}  // namespace irtl::testkit
