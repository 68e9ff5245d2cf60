// Where a renderer puts what it makes: pieces of text in order (the page's head, then a row at a
// time). The caller decides where they go: a block of output in front of a handle, a string.
#pragma once

#include <string>
#include <string_view>

namespace irtl::screen {

class TextSink {
 public:
  virtual void put(std::string_view text) = 0;

 protected:
  ~TextSink() = default;
};

// Keeps all it is given in one string.
class StringSink final : public TextSink {
 public:
  void put(std::string_view piece) override { text.append(piece); }
  std::string text;
};

}  // namespace irtl::screen
