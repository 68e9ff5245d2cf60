#include "checker/irtlcheck.h"

#include <string>
#include <string_view>

#include "checker/findings.h"
#include "checker/report.h"
#include "compiler/compile.h"
#include "compiler/irtc.h"
#include "platform/scoped_block.h"
#include "toolkit/arguments.h"
#include "toolkit/colour_choice.h"
#include "toolkit/compile_headroom.h"
#include "toolkit/file_names.h"
#include "toolkit/memory_guard.h"
#include "toolkit/output_sink.h"
#include "toolkit/program_files.h"
#include "toolkit/program_messages.h"
#include "toolkit/shown_text.h"

namespace irtl {

namespace {

using checker::Finding;
using toolkit::ArgumentKind;
using toolkit::OutputSink;

constexpr std::string_view kUsage =
    "Usage: irtlcheck [--all] [--color WHEN] [-C DIR] SOURCE\n"
    "Compiles SOURCE (and the files it includes and copies) in memory, writes\n"
    "nothing, and reports every finding once as FILE:LINE:COLUMN: SEVERITY: TEXT.\n"
    "Include and copy files are opened from the current directory, as irtc opens\n"
    "them; a note tells where the folder of SOURCE holds another file.\n"
    "  --all           also note labels that are defined and never referenced\n"
    "  -C DIR          run as if started in DIR: SOURCE and the files it includes\n"
    "                  and copies are taken from there\n"
    "  --color WHEN    colour the findings: auto (on a terminal; the default),\n"
    "                  always or never\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "SOURCE - reads the standard input.\n"
    "Exit status: 0 nothing at warning level, 1 warnings found, 2 the source cannot\n"
    "be read (or the command line is wrong, or memory ran out), 3 the report cannot\n"
    "be written.\n";

struct CheckOptions {
  bool reportAll = false;
  toolkit::ColourChoice colour = toolkit::ColourChoice::kAuto;
  std::string directory;  // -C: where names are taken from (empty: the current directory)
};

void show(Platform& platform, Handle handle, std::string_view text) {
  toolkit::writeAll(platform, handle, text);
}

// What the labels leave the report when they run out of memory: its lines are short, and the
// collection takes the error in room it keeps spare.
constexpr size_t kReportHeadroom = size_t{1} << 20;

int outOfMemory(Platform& platform, std::string_view source) {
  show(platform, kStderrHandle,
       "irtlcheck: not enough memory to check " + toolkit::shownName(source) + "\n");
  return kCheckUnreadable;
}

// Writes the report through one block of output, coloured or not; false when a write failed or
// was cut short.
bool writeReport(OutputSink& sink, checker::FindingCollector& collector, uint64_t displayBytes,
                 bool colour, bool* anyWarning) {
  checker::FindingCounts counts;
  for (const Finding& finding : collector.finish()) {
    checker::countFinding(counts, finding);
    toolkit::putText(sink, checker::findingLine(collector, finding, colour));
    if (sink.failed) return false;
  }
  toolkit::putText(sink, checker::summaryLine(counts, displayBytes));
  // Whether warnings were found is known before the report is written.
  *anyWarning = counts.errors + counts.warnings != 0;
  return toolkit::flushSink(sink);
}

int check(Platform& platform, std::string_view source, const CheckOptions& options) {
  ScopedBlock block(platform);
  if (block.bytes == nullptr) return outOfMemory(platform, source);
  // The labels, the compiler's and the collector's, must not take the memory that the report
  // needs: when label memory runs out the compile goes on as irtc's does, and the report says so.
  toolkit::CompileHeadroom headroom(platform, kReportHeadroom);
  checker::FindingCollector collector(options.reportAll, &headroom);
  // The source is named as irtc names its input ("-" is the console); nothing is written.
  CompileRequest request;
  request.source.name = inputWord(source);
  request.directory = options.directory;
  request.observer = &collector;
  if (!namesConsole(request.source.name)) {
    checker::IncludeBase base;
    base.platform = &platform;
    base.base = options.directory;
    base.sourceFolder =
        toolkit::directoryOf(nameInDirectory(options.directory, request.source.name));
    base.shownBase = options.directory.empty() ? "." : options.directory;
    collector.lookFromBase(std::move(base));
  }
  CompileResult compiled = compile(headroom, request);
  headroom.giveBack();
  if (compiled.outcome == CompileOutcome::kOutOfMemory) return outOfMemory(platform, source);
  if (compiled.outcome != CompileOutcome::kCompleted) {
    toolkit::writeFailure(platform, "irtlcheck", "cannot read", source, compiled.reason);
    return kCheckUnreadable;
  }
  OutputSink sink;
  toolkit::startSink(sink, platform, kStdoutHandle, block.bytes, kBlockSize);
  bool colour = toolkit::useColour(platform, options.colour, kStdoutHandle);
  bool anyWarning = false;
  bool written = writeReport(sink, collector, compiled.displayBytes, colour, &anyWarning);
  // A reader that has had enough of the report is no failure: the findings decide the status.
  if (!written && sink.reason != kBrokenPipe) {
    toolkit::writeFailure(platform, "irtlcheck", "write error on", toolkit::kStdoutLabel,
                          sink.reason);
    return kCheckNotWritten;
  }
  return anyWarning ? kCheckWarnings : kCheckClean;
}

int checkCommandLine(Platform& platform, int argc, const char* const* argv,
                     std::string_view* source) {
  enum Option : size_t { kAll, kColor, kDirectory };
  static constexpr toolkit::KnownOption kOptions[] = {{"--all"}, {"--color", true}, {"-C", true}};
  CheckOptions options;
  bool haveSource = false;
  toolkit::Request request;
  toolkit::readCommandLine(request, argc, argv, kOptions, [&](const toolkit::Argument& argument) {
    if (argument.kind == ArgumentKind::kOption) {
      if (argument.option == kAll) {
        options.reportAll = true;
        return true;
      }
      if (argument.option == kDirectory) {
        // Each -C is taken from where the one before left (an empty one changes nothing).
        if (!argument.value.empty()) {
          options.directory = nameInDirectory(options.directory, argument.value);
        }
        return true;
      }
      return toolkit::readColourChoice(argument.value, &options.colour) ||
             toolkit::refuse(request, toolkit::kColourProblem, argument.value);
    }
    if (haveSource) return toolkit::refuse(request, "one source at a time", {});
    *source = argument.text;
    haveSource = true;
    return true;
  });
  switch (request.asked) {
    case toolkit::Asked::kHelp:
    case toolkit::Asked::kVersion:
      return toolkit::answerRequest(platform, "irtlcheck", kUsage, request, kCheckNotWritten);
    case toolkit::Asked::kUsageError: {
      // Its own form: the problem, and after an unknown option the usage text.
      toolkit::writeError(platform, "irtlcheck", request.problem, request.argument);
      if (request.problem == toolkit::kUnknownOption) show(platform, kStderrHandle, kUsage);
      return kCheckUsage;
    }
    case toolkit::Asked::kRun:
      break;
  }
  if (!haveSource) {
    show(platform, kStderrHandle, kUsage);
    return kCheckUsage;
  }
  // irtc cannot be given a name that holds a blank: the check refuses it too, so that it checks
  // only what irtc can compile.
  if (!fitsCommandTail(*source)) {
    show(platform, kStderrHandle,
         "irtlcheck: " + toolkit::shownName(*source) + ": a source name cannot hold blanks\n");
    return kCheckUsage;
  }
  if (!options.directory.empty()) {
    Reason refused = toolkit::whyNoDirectory(platform, options.directory);
    if (refused != kNoReason) {
      toolkit::writeFailure(platform, "irtlcheck", "cannot run in", options.directory, refused);
      return kCheckUnreadable;
    }
  }
  return check(platform, *source, options);
}

}  // namespace

int runChecker(Platform& platform, int argc, const char* const* argv) {
  std::string_view source;
  return toolkit::guardMemory([&] { return checkCommandLine(platform, argc, argv, &source); },
                              [&] { return outOfMemory(platform, source); });
}

}  // namespace irtl
