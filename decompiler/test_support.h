// Shared pieces of the decompiler tests: runs of irtldec over a MemoryPlatform, the header it
// writes, and fixed-seed bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "decompiler/irtldec.h"
#include "platform/memory_platform.h"

namespace irtl::testing {

// The header comment for `name`; the source follows its "]" at once.
inline std::string header(std::string_view name) {
  return "[comment\r\n\t* * * * * " + std::string(name) +
         " * * * * *\r\n\r\n"
         "Decompiled from a display file by irtldec: irtc compiles this source\r\n"
         "back into exactly the same bytes.\r\n]";
}

// Runs irtldec with `args` (the program name first) and checks that no handle is left open.
inline int runWith(MemoryPlatform& platform, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  int code = runDecompiler(platform, static_cast<int>(args.size()), argv.data());
  EXPECT_EQ(platform.openHandleCount(), 0u) << "a handle was left open";
  return code;
}

// A byte string from byte values: bytes({0x19, 'a', 0x04}).
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// Bytes from a fixed-seed generator, the same on every run; with an alphabet, only its bytes.
inline std::string pseudoRandomBytes(size_t size, uint32_t seed, std::string_view alphabet = {}) {
  std::string out(size, '\0');
  uint32_t state = seed;
  for (char& byte : out) {
    state = state * 1664525u + 1013904223u;
    uint8_t value = static_cast<uint8_t>(state >> 24);
    byte = alphabet.empty() ? static_cast<char>(value) : alphabet[value % alphabet.size()];
  }
  return out;
}

}  // namespace irtl::testing
