#include "checker/irtlcheck.h"

#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "checker/quiet_platform.h"
#include "compiler/irtc.h"

namespace irtl {

namespace {

using checker::Finding;
using checker::Severity;

constexpr std::string_view kUsage =
    "Usage: irtlcheck [--all] SOURCE\n"
    "Compiles SOURCE (and the files it includes and copies) in memory, writes nothing, and\n"
    "reports every finding once as FILE:LINE:COLUMN: SEVERITY: TEXT.\n"
    "  --all      also note labels that are defined and never referenced\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "SOURCE - reads the standard input.\n"
    "Exit status: 0 nothing at warning level, 1 warnings found, 2 the source cannot be read\n"
    "(or the command line is wrong).\n";

void show(Platform& platform, Handle handle, std::string_view text) {
  platform.write(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kNote:
      return "note";
    case Severity::kWarning:
      return "warning";
    default:
      return "error";
  }
}

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int runChecker(Platform& platform, int argc, const char* const* argv) {
  bool reportAll = false;
  std::string_view source;
  bool haveSource = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--all") {
      reportAll = true;
    } else if (argument == "--help") {
      show(platform, kStdoutHandle, kUsage);
      return kCheckClean;
    } else if (argument == "--version") {
      show(platform, kStdoutHandle, "irtlcheck 1.0.0\n");
      return kCheckClean;
    } else if (argument.size() > 1 && argument[0] == '-') {
      show(platform, kStderrHandle, "irtlcheck: unknown option " + std::string(argument) + "\n");
      show(platform, kStderrHandle, kUsage);
      return kCheckUnreadable;
    } else if (haveSource) {
      show(platform, kStderrHandle, "irtlcheck: one source at a time\n");
      return kCheckUnreadable;
    } else {
      source = argument;
      haveSource = true;
    }
  }
  if (!haveSource) {
    show(platform, kStderrHandle, kUsage);
    return kCheckUnreadable;
  }
  // The compiler takes its names from a command tail, where every byte up to a blank separates.
  for (char c : source) {
    if (static_cast<unsigned char>(c) <= 0x20) {
      show(platform, kStderrHandle,
           "irtlcheck: " + std::string(source) + ": a source name cannot hold blanks\n");
      return kCheckUnreadable;
    }
  }
  std::string tail = source == "-" ? std::string("con") : std::string(source);

  checker::QuietPlatform quiet(platform);
  checker::FindingCollector collector(reportAll);
  int compiled =
      runCompiler(quiet, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), collector);
  if (compiled != kExitCompleted) {
    show(platform, kStderrHandle, "irtlcheck: cannot read " + std::string(source) + "\n");
    return kCheckUnreadable;
  }

  size_t counts[3] = {};
  std::string report;
  for (const Finding& finding : collector.finish()) {
    ++counts[static_cast<size_t>(finding.severity)];
    report += finding.file + ":" + std::to_string(finding.line) + ":" +
              std::to_string(finding.column) + ": " + severityName(finding.severity) + ": " +
              finding.text + "\n";
  }
  size_t notes = counts[static_cast<size_t>(Severity::kNote)];
  size_t warnings = counts[static_cast<size_t>(Severity::kWarning)];
  size_t errors = counts[static_cast<size_t>(Severity::kError)];
  report += plural(errors, "error") + ", " + plural(warnings, "warning") + ", " +
            plural(notes, "note") + "; the display file would be " +
            plural(static_cast<size_t>(quiet.outputBytes()), "byte") + "\n";
  show(platform, kStdoutHandle, report);
  return errors + warnings == 0 ? kCheckClean : kCheckWarnings;
}

}  // namespace irtl
