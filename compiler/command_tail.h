// The command tail: the words that name the input and the output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace irtl {

struct TailWord {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  bool present() const { return bytes != nullptr; }
};

struct CommandWords {
  TailWord input;
  TailWord output;
};

// The first two words of the tail. Every byte of 0x20 or below separates words.
CommandWords splitCommandTail(const uint8_t* tail, size_t length);

// True when the name denotes the console: without a drive prefix (one byte and ':') and without
// everything from its first '.', it is "con" in any mix of case.
bool namesConsole(TailWord name);

}  // namespace irtl
