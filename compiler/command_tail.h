// The command tail: the words that name the input and the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace irtl::compiler {

struct TailWord {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  bool present() const { return bytes != nullptr; }
};

struct CommandWords {
  TailWord input;
  TailWord output;
};

// The command tail of a program invocation: the arguments after the program name, joined with
// single blanks.
std::string commandTail(int argc, const char* const* argv);

// What the program's arguments tell beyond the command tail they are joined into.
enum class ArgumentNote : uint8_t {
  kNone,
  kBlankInName,  // an argument holds two words: joined, it would name other files
  kHelp,         // --help is the only argument
  kVersion,      // --version is the only argument
};

ArgumentNote noteArguments(int argc, const char* const* argv);

// The first two words of the tail. Every byte of 0x20 or below separates words.
CommandWords splitCommandTail(const uint8_t* tail, size_t length);

// True when the name denotes the console: without a drive prefix (one byte and ':') and without
// everything from its first '.', it is "con" in any mix of case.
bool namesConsole(TailWord name);

}  // namespace irtl::compiler
