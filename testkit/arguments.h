// An argument vector built from strings, with the program's name first, as main gets it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace irtl::testkit {

struct Arguments {
  std::vector<std::string> words;
  std::vector<const char*> pointers;  // argv: one per word, then nullptr

  Arguments(std::string program, std::vector<std::string> list) : words(std::move(list)) {
    words.insert(words.begin(), std::move(program));
    for (const std::string& word : words) pointers.push_back(word.c_str());
    pointers.push_back(nullptr);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  int argc() const { return static_cast<int>(words.size()); }
  const char* const* argv() const { return pointers.data(); }
};

}  // namespace irtl::testkit
