#include "compiler/messages.h"

#include <string_view>

#include "compiler/irtc.h"

namespace irtl {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBanner =
    "\r\nIRTC: Kite Compiler. Version 1.06.\r\n\n"
    "Copyright (C) 2026 the IRTL tools developers.\r\n"
    "Compiles IRTL source into display files.\r\n"sv;
constexpr std::string_view kUsage =
    "\r\n\n\t\tirtc usage:\r\n\n\tirtc inpfile [outfile]\r\n\n"
    "\tIf no output file is specified, irtc compiles into the console.\r\n\n"sv;
constexpr std::string_view kCompleted = "\r\nCompilation completed.\r\n\n"sv;
constexpr std::string_view kDiskFullText = "\r\n\airtc: Disk full . . . Aborting.\r\n\n"sv;
constexpr std::string_view kAccessDeniedText = "\r\n\airtc: Access denied . . . Aborting.\r\n\n"sv;
constexpr std::string_view kNotFoundText =
    "\r\n\airtc: Input file not found . . . Aborting.\r\n\n"sv;
constexpr std::string_view kReadErrorText = "\r\n\airtc: Read error . . . Aborting.\r\n\n"sv;

void writeText(CompilerState& state, std::string_view text) {
  writeDiagnostic(state, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

void writeDiagnostic(CompilerState& state, const uint8_t* bytes, size_t length) {
  if (state.failed()) return;
  state.platform.write(kStderrHandle, bytes, length);
}

void fatalError(CompilerState& state, int exitCode) {
  if (state.failed()) return;
  switch (exitCode) {
    case kExitDiskFull:
      writeText(state, kDiskFullText);
      break;
    case kExitAccessDenied:
      writeText(state, kAccessDeniedText);
      break;
    case kExitInputNotFound:
      writeText(state, kNotFoundText);
      break;
    default:
      writeText(state, kReadErrorText);
      break;
  }
  state.fatalExit = exitCode;
  state.inputCount = 0;
  state.outputFill = 0;
}

void writeBanner(CompilerState& state) {
  writeText(state, kBanner);
}
void writeUsage(CompilerState& state) {
  writeText(state, kUsage);
}
void writeCompleted(CompilerState& state) {
  writeText(state, kCompleted);
}

}  // namespace irtl
