// Byte strings for tests: written as values, repeated, patterned, or drawn from a fixed-seed
// generator that gives the same bytes on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace irtl::testkit {

// A byte string from byte values: bytes({0x19, 'a', 0x04}).
std::string bytes(std::initializer_list<int> values);

// `piece` `count` times over.
std::string times(std::string_view piece, size_t count);

// `count` bytes of the alphabet in turn: no byte equals its neighbour, so no run forms, and the
// default holds no "[", so it compiles into itself.
std::string pattern(size_t count, std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz");

// `size` bytes from a fixed-seed generator; with an alphabet, only its bytes.
std::string pseudoRandomBytes(size_t size, uint32_t seed, std::string_view alphabet = {});

// `text` as a name that a parameterised test may carry: letters and digits kept, every other
// byte an underscore.
std::string caseName(std::string_view text);

}  // namespace irtl::testkit
