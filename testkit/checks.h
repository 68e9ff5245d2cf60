// The checks that tests of every tool make alike (GoogleTest): a whole program run that must
// leave no handle open, a source that must compile, readable names for parameterised cases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_platform.h"
#include "testkit/arguments.h"
#include "testkit/bytes.h"
#include "testkit/in_memory.h"

namespace irtl::testkit {

// A program's whole run over a platform with its argument vector (runDecompiler, runViewer...).
using ProgramRun = int (*)(Platform& platform, int argc, const char* const* argv);

// Runs `program` with `args` (its own name first) and checks that no handle is left open.
inline int runWith(MemoryPlatform& platform, ProgramRun program,
                   const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  int code = program(platform, static_cast<int>(args.size()), argv.data());
  EXPECT_EQ(platform.openHandleCount(), 0u) << "a handle was left open";
  return code;
}

// The display file irtc makes of `source`, which must compile.
inline std::string compileIrtl(std::string_view source) {
  Compiled compiled = compileInMemory(source);
  EXPECT_EQ(compiled.exitCode, 0) << compiled.messages;
  return compiled.display;
}

inline void showIrtl(screen::Screen& shown, const screen::ViewSettings& settings,
                     std::string_view source) {
  showDisplay(shown, settings, compileIrtl(source));
}

// The name generator of a parameterised test whose cases carry a `name`.
struct NameOfCase {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.name);
  }
};

}  // namespace irtl::testkit
