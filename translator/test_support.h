// Shared pieces of the translator tests: running bin2irtl over a MemoryPlatform, and the fixed
// texts of a translation written out by hand; byte strings come from the test kit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "translator/bin2irtl.h"

namespace irtl::translator {

using testkit::pseudoRandomBytes;

inline const std::string kBanner =
    "Binary to IRTC Translator. Version 1.00\r\n"
    "Copyright (C) 2026 the IRTL tools developers.\r\n"
    "Turns any file into IRTL source.\r\n"
    "\r\n";

// The header token for `name`; it ends with the "]" that starts the first byte line.
inline std::string headerToken(const std::string& name) {
  return "[comment\r\n\r\n\t* * * * * " + name +
         " * * * * *\r\n\r\nConverted from binary into IRTL code.\r\n]";
}

// The trailer token for `name` with the size already in decimal and hexadecimal.
inline std::string trailerToken(const std::string& name, const std::string& decimal,
                                const std::string& hex) {
  return "[\r\ncomment - end of binary file. Use in an IRTL program.\r\n"
         "Compile with IRTC, version 1.04 or later.\r\n\r\n"
         "Size of binary file " +
         name + ": " + decimal + " (hex " + hex + ") bytes]";
}

// Runs bin2irtl with `args` (the program name first) and checks that no handle is left open.
inline int runWith(MemoryPlatform& platform, const std::vector<std::string>& args) {
  return testkit::runWith(platform, runTranslator, args);
}

}  // namespace irtl::translator
