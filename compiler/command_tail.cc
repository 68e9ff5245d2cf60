#include "compiler/command_tail.h"

#include <string>

#include "compiler/irtc.h"

namespace irtl {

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

std::string commandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace irtl
