// Plain text as a display file stores it, worked out a byte at a time: the model that tests
// and fuzzers hold the compiler's run encoding against.
#pragma once

#include <string>
#include <string_view>

namespace irtl::testkit {

// `text` (without any "[") as irtc compiles it: up to three equal bytes as they stand, four or
// more as 0x19, the byte and the count, a run closed at every 127th byte, and a run of 26 as
// the byte and a run of 25.
std::string storedText(std::string_view text);

}  // namespace irtl::testkit
