#include "translator/bin2irtl.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/display_name.h"
#include "toolkit/memory_guard.h"
#include "toolkit/output_sink.h"
#include "translator/input_reader.h"
#include "translator/messages.h"
#include "translator/translation.h"

namespace irtl {

namespace {

using toolkit::OutputSink;
using translator::InputReader;
using translator::ReadOutcome;

constexpr std::string_view kStdoutName = "standard output";
// Shown in the usage message when the system passes no program name at all.
constexpr std::string_view kFallbackProgramName = "bin2irtl";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";

// One run's working state. Its two blocks make it large (over a megabyte), so a run keeps exactly
// one, on the heap rather than the stack.
struct TranslatorRun {
  Platform* platform = nullptr;
  std::string_view inputName;
  bool hasOutput = false;  // without an output file the translation goes to the standard output
  std::string_view outputName;
  Handle input = -1;
  Handle output = kStdoutHandle;
  InputReader reader;
  OutputSink sink;
  translator::Layout layout;
  // The output is about five times the input, so the writes cost far more than the reads:
  // writes of 1 MiB take the system much less time per byte than writes of 64 KiB.
  uint8_t outputBlock[1048576];
};

std::string_view outputLabel(const TranslatorRun& run) {
  return run.hasOutput ? run.outputName : kStdoutName;
}

// After a failure: the output is closed without taking its name's place, so the old file
// stays as it was. A file already closed is not closed again.
void closeFiles(TranslatorRun& run) {
  if (run.input >= 0) run.platform->close(std::exchange(run.input, -1));
  if (run.hasOutput && run.output > kStderrHandle) {
    run.platform->close(std::exchange(run.output, kStdoutHandle));
  }
}

int failOpen(TranslatorRun& run, std::string_view name, int code) {
  if (run.input >= 0) run.platform->close(run.input);
  translator::writeCantOpen(*run.platform, name);
  return code;
}

// Opens the input and reads its first block before the output is touched, so that an input
// that cannot be read leaves no output file behind. Anything that can be read is an input: a
// pipe, a FIFO and a device lose nothing, since the input is read once.
int openFiles(TranslatorRun& run, ReadOutcome* first) {
  Platform& platform = *run.platform;
  OpenResult input = platform.openForReading(reinterpret_cast<const uint8_t*>(run.inputName.data()),
                                             run.inputName.size(), OpenMode::kAnyReadable);
  if (!input.ok()) return failOpen(run, run.inputName, kTranslatorInputNotOpened);
  run.input = input.handle;
  translator::startReader(run.reader, platform, run.input);
  *first = translator::readBlock(run.reader);
  if (*first == ReadOutcome::kFailed) {
    return failOpen(run, run.inputName, kTranslatorInputNotOpened);
  }

  if (run.hasOutput) {
    const auto* name = reinterpret_cast<const uint8_t*>(run.outputName.data());
    // Creating the input's own file would empty it before it is read.
    if (platform.namesOpenFile(run.input, name, run.outputName.size())) {
      return failOpen(run, run.outputName, kTranslatorOutputNotOpened);
    }
    OpenResult output = platform.createOutput(name, run.outputName.size());
    if (!output.ok()) return failOpen(run, run.outputName, kTranslatorOutputNotOpened);
    run.output = output.handle;
  }
  return kTranslatorDone;
}

int translate(TranslatorRun& run, ReadOutcome outcome) {
  OutputSink& sink = run.sink;
  toolkit::startSink(sink, *run.platform, run.output, run.outputBlock, sizeof run.outputBlock);
  std::string name = translator::inTextMode(toolkit::displayName(run.inputName));

  translator::writeHeader(sink, name, run.layout);
  while (outcome == ReadOutcome::kBytes && !sink.failed) {
    translator::writeByteTokens(sink, run.layout, run.reader.bytes, run.reader.count);
    outcome = translator::readBlock(run.reader);
  }
  if (!sink.failed && outcome == ReadOutcome::kFailed) {
    // The standard output keeps what was translated, plainly incomplete without its trailer;
    // a named output keeps its old file.
    toolkit::flushSink(sink);
    closeFiles(run);
    translator::writeReadError(*run.platform, run.inputName);
    return kTranslatorReadError;
  }
  if (!sink.failed) translator::writeTrailer(sink, name, run.layout);
  if (!toolkit::flushSink(sink)) {
    closeFiles(run);
    translator::writeWriteError(*run.platform, outputLabel(run));
    return kTranslatorWriteError;
  }
  run.platform->close(std::exchange(run.input, -1));
  if (run.hasOutput && !run.platform->commitOutput(std::exchange(run.output, kStdoutHandle))) {
    translator::writeWriteError(*run.platform, outputLabel(run));
    return kTranslatorWriteError;
  }
  return kTranslatorDone;
}

// --help or --version as the only argument asks for the usage or the version, unless a file
// of that name exists: that file is translated as always.
bool isLoneOption(Platform& platform, std::string_view argument) {
  if (argument != kHelpOption && argument != kVersionOption) return false;
  OpenResult file = platform.openForReading(reinterpret_cast<const uint8_t*>(argument.data()),
                                            argument.size(), OpenMode::kAnyReadable);
  if (file.ok()) platform.close(file.handle);
  return file.error == kFileNotFound;
}

// For memory that runs out where the standard library reports it (std::bad_alloc): the message
// and exit code of memory that cannot be had, as for the run's own blocks ("Can't open INPFILE",
// code 2).
int reportOutOfMemory(Platform& platform, int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return kTranslatorUsage;
  translator::writeCantOpen(platform, argv[1]);
  return kTranslatorInputNotOpened;
}

int translateCommandLine(Platform& platform, int argc, const char* const* argv,
                         std::unique_ptr<TranslatorRun>& run) {
  // The banner is information only: a standard output that takes nothing (closed, or a full
  // medium) must not keep a translation to a named file from being written. A translation to the
  // standard output meets the same fault when it writes, and reports it then.
  translator::writeBanner(platform);
  // From here the first fault met decides the exit code, and the run stops there.
  bool named = argc >= 1 && argv[0] != nullptr;
  std::string_view programName = named ? std::string_view(argv[0]) : kFallbackProgramName;
  if (argc < 2) {
    translator::writeUsage(platform, programName);
    return kTranslatorUsage;
  }
  if (argc == 2 && isLoneOption(platform, argv[1])) {
    bool shown = std::string_view(argv[1]) == kHelpOption
                     ? translator::writeUsage(platform, programName)
                     : translator::writeVersion(platform);
    return shown ? kTranslatorDone : kTranslatorWriteError;
  }

  run.reset(new (std::nothrow) TranslatorRun);
  // Without memory for its blocks the input cannot be read, and nothing has been opened yet.
  if (!run) return reportOutOfMemory(platform, argc, argv);
  run->platform = &platform;
  run->inputName = argv[1];
  run->hasOutput = argc >= 3;
  if (run->hasOutput) run->outputName = argv[2];
  ReadOutcome first = ReadOutcome::kEnd;
  int code = openFiles(*run, &first);
  if (code != kTranslatorDone) return code;
  return translate(*run, first);
}

}  // namespace

int runTranslator(Platform& platform, int argc, const char* const* argv) {
  std::unique_ptr<TranslatorRun> run;
  return toolkit::guardMemory([&] { return translateCommandLine(platform, argc, argv, run); },
                              [&] {
                                // The files the run has open are closed, the output never put
                                // in place.
                                if (run) closeFiles(*run);
                                return reportOutOfMemory(platform, argc, argv);
                              });
}

}  // namespace irtl
