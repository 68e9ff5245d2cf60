#include "compiler/messages.h"

#include <cstring>
#include <string>
#include <string_view>

#include "compiler/irtc.h"
#include "compiler/output_writer.h"
#include "toolkit/program_messages.h"

namespace irtl::compiler {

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
constexpr std::string_view kNamesWithBlanksText =
    "\r\n\airtc: File names with blanks are not supported . . . Aborting.\r\n\n"sv;
constexpr std::string_view kVersion = "1.06"sv;

void writeText(CompilerState& state, std::string_view text) {
  writeDiagnostic(state, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

void writeDiagnostic(CompilerState& state, const uint8_t* bytes, size_t length) {
  if (state.failed() || !state.writesMessages) return;
  state.platform.write(kStderrHandle, bytes, length);
}

namespace {

// A warning's form: the text before its subject, and after it the bell (or not), the text and
// the line ends.
struct WarningForm {
  std::string_view before;
  bool bell;
  std::string_view after;
  std::string_view end;
};

WarningForm formOf(CompileWarning warning) {
  switch (warning) {
    case CompileWarning::kUnrecognisedToken:
      return {"Warning: Unrecognized token: `[", false, "'", "\r\n"};
    case CompileWarning::kCannotOpen:
      return {"", true, ": Cannot open INCLUDE file.", "\r\n\n"};
    case CompileWarning::kLabelMemory:
      return {"Not enough memory to process all labels.", false, "", "\r\n\n"};
    case CompileWarning::kLabelBeyondReach:
      break;
  }
  return {"", true, ": Label position beyond 99999.", "\r\n\n"};
}

}  // namespace

void writeWarning(CompilerState& state, CompileWarning warning, const uint8_t* subject,
                  size_t length) {
  // The output written before the warning is written first, and may end the run.
  writeGatheredOutput(state);
  if (state.failed() || (!state.writesMessages && state.observer == nullptr)) return;
  WarningForm form = formOf(warning);
  // The longest warning: a token's collected text between the longest texts around it.
  char text[kTokenLimit + 64];
  size_t used = 0;
  auto append = [&](const void* bytes, size_t size) {
    if (size == 0) return;  // no subject: no bytes to copy from
    std::memcpy(text + used, bytes, size);
    used += size;
  };
  append(form.before.data(), form.before.size());
  append(subject, length < kTokenLimit ? length : kTokenLimit);
  size_t bell = used;
  if (form.bell) append("\a", 1);
  append(form.after.data(), form.after.size());
  append(form.end.data(), form.end.size());
  writeText(state, std::string_view(text, used));
  if (state.observer != nullptr) {
    // The line: the text without the bell and the line ends.
    used -= form.end.size();
    if (form.bell) {
      std::memmove(text + bell, text + bell + 1, used - bell - 1);
      --used;
    }
    state.observer->warningWritten(state.tokenPosition, warning, std::string_view(text, used));
  }
}

std::string_view messageLine(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == '\a')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

namespace {

void endWith(CompilerState& state, std::string_view text, int exitCode) {
  // The output written before the failure is written first: its own failure comes first.
  writeGatheredOutput(state);
  if (state.failed()) return;
  writeText(state, text);
  state.fatalLine = messageLine(text);
  if (state.observer != nullptr) state.observer->runFailed(state.fatalLine);
  state.fatalExit = exitCode;
  state.input.count = 0;
  dropOutput(state);
}

}  // namespace

void fatalError(CompilerState& state, int exitCode) {
  switch (exitCode) {
    case kExitDiskFull:
      endWith(state, kDiskFullText, exitCode);
      break;
    case kExitAccessDenied:
      endWith(state, kAccessDeniedText, exitCode);
      break;
    case kExitInputNotFound:
      endWith(state, kNotFoundText, exitCode);
      break;
    default:
      endWith(state, kReadErrorText, exitCode);
      break;
  }
}

void fatalNamesWithBlanks(CompilerState& state) {
  endWith(state, kNamesWithBlanksText, kExitUsage);
}

void checkOutputWrite(CompilerState& state, WriteResult result, size_t count) {
  if (result.failed) {
    fatalError(state, kExitAccessDenied);
  } else if (result.count < count) {
    fatalError(state, kExitDiskFull);
  }
}

void writeBanner(CompilerState& state) {
  writeText(state, kBanner);
}
void writeUsage(CompilerState& state) {
  writeText(state, kUsage);
}
void writeVersion(CompilerState& state) {
  std::string text = toolkit::versionLine("irtc", kVersion) + "\r\n";
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  checkOutputWrite(state, state.platform.write(kStdoutHandle, bytes, text.size()), text.size());
}
void writeCompleted(CompilerState& state) {
  writeText(state, kCompleted);
}

}  // namespace irtl::compiler
