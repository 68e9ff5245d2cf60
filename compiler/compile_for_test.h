// Shared helpers of the compiler's in-process tests: one irtc run over a MemoryPlatform, with
// its standard error taken apart into the banner and the messages after it, and the fixed texts
// that the compiler writes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/irtc.h"
#include "platform/memory_platform.h"
#include "testkit/arguments.h"
#include "testkit/bytes.h"

namespace irtl::compiler::test {

using testkit::bytes;
using testkit::pattern;
using testkit::times;

// Label values as the output shows them.
inline std::string digits5(unsigned value) {
  std::string out(5, '0');
  for (size_t i = 5; i-- > 0; value /= 10) out[i] = static_cast<char>('0' + value % 10);
  return out;
}
inline const std::string kUndefined = "?????";

// The fixed texts on the standard error stream.
inline const std::string kBanner =
    "\r\nIRTC: Kite Compiler. Version 1.06.\r\n\n"
    "Copyright (C) 2026 the IRTL tools developers.\r\n"
    "Compiles IRTL source into display files.\r\n";
inline const std::string kUsage =
    "\r\n\n\t\tirtc usage:\r\n\n\tirtc inpfile [outfile]\r\n\n"
    "\tIf no output file is specified, irtc compiles into the console.\r\n\n";
inline const std::string kInputNotFound = "\r\n\airtc: Input file not found . . . Aborting.\r\n\n";
inline const std::string kAccessDeniedText = "\r\n\airtc: Access denied . . . Aborting.\r\n\n";
inline const std::string kDiskFull = "\r\n\airtc: Disk full . . . Aborting.\r\n\n";
inline const std::string kReadError = "\r\n\airtc: Read error . . . Aborting.\r\n\n";
inline const std::string kCompleted = "\r\nCompilation completed.\r\n\n";
inline const std::string kNoLabelMemory = "Not enough memory to process all labels.\r\n\n";

// The warning for an echoed token; `collected` is the token's text after its "[", with its "]"
// when it had one.
inline std::string unrecognised(std::string_view collected) {
  return "Warning: Unrecognized token: `[" + std::string(collected) + "'\r\n";
}
// The warning for an include or copy file that cannot be opened.
inline std::string cannotOpen(std::string_view name) {
  return std::string(name) + "\a: Cannot open INCLUDE file.\r\n\n";
}
// The warning for a label defined where its position no longer fits five digits.
inline std::string labelBeyond(std::string_view name) {
  return std::string(name) + "\a: Label position beyond 99999.\r\n\n";
}

inline constexpr const char* kInputName = "in.irt";
inline constexpr const char* kOutputName = "out.bin";

struct Outcome {
  int exitCode = -1;
  bool banner = false;        // the standard error began with the banner
  std::string messages;       // the standard error after the banner (all of it without one)
  bool outputExists = false;  // the named output file exists (always true for stdout)
  std::string output;         // the named output file's bytes, or the standard output's
  std::string stdoutBytes;    // the standard output, whatever the output was
  size_t openHandles = 0;     // handles still open when the run returned
};

// Takes the outcome of a run that has just returned `exitCode`; the output is read back from
// `outputName`, or from the standard output when that is empty.
inline Outcome outcomeOf(MemoryPlatform& platform, int exitCode, const std::string& outputName) {
  Outcome run;
  run.exitCode = exitCode;
  const std::string& err = platform.stderrBytes();
  run.banner = err.starts_with(kBanner);
  run.messages = run.banner ? err.substr(kBanner.size()) : err;
  run.stdoutBytes = platform.stdoutBytes();
  if (outputName.empty()) {
    run.outputExists = true;
    run.output = platform.stdoutBytes();
  } else if (const std::string* file = platform.file(outputName)) {
    run.outputExists = true;
    run.output = *file;
  }
  run.openHandles = platform.openHandleCount();
  return run;
}

// Runs irtc with the command tail `tail`.
inline Outcome runTail(MemoryPlatform& platform, std::string_view tail,
                       const std::string& outputName = std::string()) {
  int code = runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  return outcomeOf(platform, code, outputName);
}

// Runs the irtc program with the arguments `arguments` after its name.
inline Outcome runArguments(MemoryPlatform& platform, const std::vector<std::string>& arguments,
                            const std::string& outputName = std::string()) {
  testkit::Arguments argv("irtc", arguments);
  int code = runCompiler(platform, argv.argc(), argv.argv());
  return outcomeOf(platform, code, outputName);
}

// Compiles `source` as the file in.irt into the file out.bin.
inline Outcome compileFile(MemoryPlatform& platform, std::string_view source) {
  platform.addFile(kInputName, std::string(source));
  return runTail(platform, "in.irt out.bin", kOutputName);
}
inline Outcome compileFile(std::string_view source) {
  MemoryPlatform platform;
  return compileFile(platform, source);
}

// Compiles `source` given on the standard input (console input) into the file out.bin.
inline Outcome compileConsole(MemoryPlatform& platform, std::string_view source) {
  platform.setStdin(std::string(source));
  return runTail(platform, "con out.bin", kOutputName);
}
inline Outcome compileConsole(std::string_view source) {
  MemoryPlatform platform;
  return compileConsole(platform, source);
}

// The common checks of a run: banner first, then the exit code, the output and the messages;
// every file the run opened is closed again, whether it completed or failed.
inline void expectRun(const Outcome& run, int exitCode, std::string_view output,
                      std::string_view messages) {
  EXPECT_TRUE(run.banner) << "standard error does not begin with the banner";
  EXPECT_EQ(run.exitCode, exitCode);
  EXPECT_TRUE(run.outputExists);
  EXPECT_EQ(run.output, output);
  EXPECT_EQ(run.messages, messages);
  EXPECT_EQ(run.openHandles, 0u) << "handles left open";
}

// A completed run: output and warnings, then the closing message.
inline void expectCompleted(const Outcome& run, std::string_view output,
                            std::string_view warnings = {}) {
  expectRun(run, kExitCompleted, output, std::string(warnings) + kCompleted);
}

}  // namespace irtl::compiler::test
