#include "compiler/command_tail.h"

#include <cstring>
#include <string>

#include "compiler/irtc.h"

namespace irtl::compiler {

namespace {

bool isSeparator(uint8_t byte) {
  return byte <= 0x20;
}

TailWord nextWord(const uint8_t* tail, size_t length, size_t* at) {
  while (*at < length && isSeparator(tail[*at])) ++*at;
  if (*at == length) return {};
  size_t start = *at;
  while (*at < length && !isSeparator(tail[*at])) ++*at;
  return {tail + start, *at - start};
}

uint8_t lowerCase(uint8_t byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + 0x20) : byte;
}

}  // namespace

CommandWords splitCommandTail(const uint8_t* tail, size_t length) {
  size_t at = 0;
  CommandWords words;
  words.input = nextWord(tail, length, &at);
  words.output = nextWord(tail, length, &at);
  return words;
}

bool namesConsole(TailWord name) {
  const uint8_t* bytes = name.bytes;
  size_t length = name.length;
  if (length >= 2 && bytes[1] == ':') {
    bytes += 2;
    length -= 2;
  }
  size_t stem = 0;
  while (stem < length && bytes[stem] != '.') ++stem;
  return stem == 3 && lowerCase(bytes[0]) == 'c' && lowerCase(bytes[1]) == 'o' &&
         lowerCase(bytes[2]) == 'n';
}

namespace {

// A separator with bytes above 0x20 on both sides of it. Separators at the ends of an argument,
// and an empty argument, split nothing.
bool holdsTwoWords(const char* argument) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(argument);
  size_t length = std::strlen(argument);
  size_t first = 0;
  while (first < length && isSeparator(bytes[first])) ++first;
  while (length > first && isSeparator(bytes[length - 1])) --length;
  for (size_t i = first; i < length; ++i) {
    if (isSeparator(bytes[i])) return true;
  }
  return false;
}

}  // namespace

ArgumentNote noteArguments(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (holdsTwoWords(argv[i])) return ArgumentNote::kBlankInName;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return ArgumentNote::kHelp;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return ArgumentNote::kVersion;
  return ArgumentNote::kNone;
}

std::string commandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace irtl::compiler

namespace irtl {

bool namesConsole(std::string_view name) {
  return compiler::namesConsole({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
}

bool fitsCommandTail(std::string_view name) {
  for (char c : name) {
    if (compiler::isSeparator(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

std::string_view inputWord(std::string_view name) {
  return name == "-" ? std::string_view("con") : name;
}

}  // namespace irtl
