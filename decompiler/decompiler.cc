#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "decompiler/command_line.h"
#include "decompiler/irtldec.h"
#include "decompiler/messages.h"
#include "decompiler/source_writer.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "toolkit/display_name.h"
#include "toolkit/memory_guard.h"
#include "toolkit/output_sink.h"

namespace irtl {

namespace {

using decompiler::CommandLine;
using decompiler::writeError;

constexpr std::string_view kStdin = "-";
constexpr std::string_view kStdinName = "standard input";
constexpr std::string_view kStdoutName = "standard output";

// One run's working state. Its two blocks make it large, so a run keeps exactly one, on the
// heap rather than the stack.
struct DecompilerRun {
  Platform* platform = nullptr;
  std::string_view inputName;   // as given; "-" is the standard input
  std::string_view outputName;  // as given; "-" is the standard output
  Handle input = kStdinHandle;
  Handle output = kStdoutHandle;
  display::ByteSource source;
  toolkit::OutputSink sink;
  uint8_t outputBlock[65536];
};

bool readsStdin(const DecompilerRun& run) {
  return run.inputName == kStdin;
}
bool writesStdout(const DecompilerRun& run) {
  return run.outputName == kStdin;
}
std::string_view inputLabel(const DecompilerRun& run) {
  return readsStdin(run) ? kStdinName : run.inputName;
}
std::string_view outputLabel(const DecompilerRun& run) {
  return writesStdout(run) ? kStdoutName : run.outputName;
}

// A source file closed here never takes its name's place: the old file stays as it was.
void closeFiles(DecompilerRun& run) {
  if (!readsStdin(run) && run.input >= 0) run.platform->close(run.input);
  if (!writesStdout(run) && run.output >= 0) run.platform->close(run.output);
  run.input = run.output = -1;
}

int fail(DecompilerRun& run, int code, std::string_view text, std::string_view name,
         std::string_view after = {}) {
  closeFiles(run);
  writeError(*run.platform, text, name, after);
  return code;
}

const uint8_t* bytesOf(std::string_view name) {
  return reinterpret_cast<const uint8_t*>(name.data());
}

// Opens the display file and reads its first block before the output is touched, so that a
// display file that cannot be read leaves no source file behind.
int openFiles(DecompilerRun& run) {
  Platform& platform = *run.platform;
  run.output = -1;
  if (!readsStdin(run)) {
    OpenResult input = platform.openForReading(bytesOf(run.inputName), run.inputName.size(),
                                               OpenMode::kAnyReadable);
    if (!input.ok()) {
      run.input = -1;
      return fail(run, kDisplayNotOpened, "cannot open", run.inputName);
    }
    run.input = input.handle;
  }
  display::startSource(run.source, platform, run.input);
  if (!display::refillSource(run.source) && run.source.failed) {
    return fail(run, kDisplayNotOpened, "cannot read", inputLabel(run));
  }

  if (writesStdout(run)) {
    run.output = kStdoutHandle;
    return kDecompiled;
  }
  // Creating the display file's own file would empty it before it is read.
  if (platform.namesOpenFile(run.input, bytesOf(run.outputName), run.outputName.size())) {
    return fail(run, kSourceNotCreated, "cannot create", run.outputName,
                ": it is the display file");
  }
  OpenResult output = platform.createOutput(bytesOf(run.outputName), run.outputName.size());
  if (!output.ok()) return fail(run, kSourceNotCreated, "cannot create", run.outputName);
  run.output = output.handle;
  return kDecompiled;
}

int decompile(DecompilerRun& run) {
  toolkit::OutputSink& sink = run.sink;
  toolkit::startSink(sink, *run.platform, run.output, run.outputBlock, sizeof run.outputBlock);
  decompiler::SourceWriter writer;
  decompiler::startWriter(writer, sink);
  decompiler::writeHeader(writer, toolkit::displayName(inputLabel(run)));

  display::Decoder decoder;
  display::startDecoder(decoder, run.source);
  display::Item item;
  display::DecodeResult result;
  while ((result = display::nextItem(decoder, item)) == display::DecodeResult::kItem &&
         !sink.failed) {
    decompiler::writeItem(writer, item);
  }
  if (!sink.failed && result == display::DecodeResult::kReadError) {
    // The standard output keeps what was decompiled, and the message tells that it is not all;
    // a source file keeps its old contents.
    toolkit::flushSink(sink);
    return fail(run, kDisplayReadError, "read error on", inputLabel(run));
  }
  decompiler::finishWriter(writer);
  if (!toolkit::flushSink(sink)) {
    return fail(run, kSourceWriteError, "write error on", outputLabel(run));
  }
  if (!writesStdout(run)) {
    bool placed = run.platform->commitOutput(run.output);
    run.output = -1;
    if (!placed) return fail(run, kSourceWriteError, "write error on", outputLabel(run));
  }
  closeFiles(run);
  return kDecompiled;
}

int outOfMemory(Platform& platform, std::string_view input) {
  writeError(platform, "not enough memory to read", input);
  return kDisplayNotOpened;
}

int runWith(Platform& platform, const CommandLine& line, std::unique_ptr<DecompilerRun>& run) {
  switch (line.action) {
    case decompiler::Action::kHelp:
      return decompiler::writeHelp(platform) ? kDecompiled : kSourceWriteError;
    case decompiler::Action::kVersion:
      return decompiler::writeVersion(platform) ? kDecompiled : kSourceWriteError;
    case decompiler::Action::kUsageError:
      decompiler::writeUsageError(platform, line.problem, line.argument);
      return kDecompilerUsage;
    case decompiler::Action::kDecompile:
      break;
  }

  run.reset(new (std::nothrow) DecompilerRun);
  // Without memory for its blocks the display file cannot be read; nothing is open yet.
  if (!run) return outOfMemory(platform, line.input);
  run->platform = &platform;
  run->inputName = line.input;
  run->outputName = line.output;
  int code = openFiles(*run);
  if (code != kDecompiled) return code;
  return decompile(*run);
}

}  // namespace

int runDecompiler(Platform& platform, int argc, const char* const* argv) {
  CommandLine line;
  std::unique_ptr<DecompilerRun> run;
  return toolkit::guardMemory(
      [&] {
        line = decompiler::parseCommandLine(argc, argv);
        return runWith(platform, line, run);
      },
      [&] {
        if (run) closeFiles(*run);
        return outOfMemory(platform, line.input);
      });
}

}  // namespace irtl
