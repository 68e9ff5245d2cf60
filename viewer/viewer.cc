#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "screen/render.h"
#include "screen/screen.h"
#include "toolkit/memory_guard.h"
#include "toolkit/output_sink.h"
#include "toolkit/program_files.h"
#include "toolkit/shown_text.h"
#include "viewer/ansi_input.h"
#include "viewer/command_line.h"
#include "viewer/irtlview.h"
#include "viewer/messages.h"
#include "viewer/source_compile.h"

namespace irtl {

namespace {

using viewer::writeError;

// One run's working state; the blocks of the source and of the output make it large, so it
// lives on the heap.
struct ViewerRun {
  Platform* platform = nullptr;
  viewer::CommandLine line;
  // The display file or the ANSI art read; a compiled source is named here but never opened.
  toolkit::InputFile input;
  viewer::Compiled compiled;
  display::ByteSource source;
  display::Decoder decoder;
  screen::Screen screen;
  toolkit::OutputSink output;
  uint8_t outputBlock[kBlockSize];
};

// What a renderer makes goes into the output's block.
class SinkText final : public screen::TextSink {
 public:
  explicit SinkText(toolkit::OutputSink& sink) : sink_(sink) {}
  void put(std::string_view text) override { toolkit::putText(sink_, text); }

 private:
  toolkit::OutputSink& sink_;
};

// Applies items to the screen until the source has none left, the screen stops, or the
// decoder needs bytes that have not come yet.
display::DecodeResult applyItems(ViewerRun& run) {
  display::Item item;
  display::DecodeResult result = display::DecodeResult::kItem;
  while (!run.screen.stopped &&
         (result = display::nextItem(run.decoder, item)) == display::DecodeResult::kItem) {
    screen::applyItem(run.screen, item);
  }
  return result;
}

// A compiled display file goes onto the screen as the compiler writes it.
class ScreenSink final : public viewer::DisplaySink {
 public:
  explicit ScreenSink(ViewerRun& run) : run_(run) {}
  void take(const uint8_t* bytes, size_t size) override {
    if (run_.screen.stopped) return;
    display::feedSource(run_.source, bytes, size);
    applyItems(run_);
  }

 private:
  ViewerRun& run_;
};

std::string_view inputLabel(const ViewerRun& run) {
  return toolkit::labelOf(run.input);
}

void closeInput(ViewerRun& run) {
  toolkit::closeInput(*run.platform, run.input);
}

// The file the page goes to; empty when it goes to the standard output, or is no page.
std::string_view namedOutput(const viewer::CommandLine& line) {
  bool named = line.format == viewer::Format::kHtml && line.htmlName != "-";
  return named ? std::string_view(line.htmlName) : std::string_view();
}

void startScreen(ViewerRun& run) {
  screen::startScreen(run.screen, run.line.view);
  display::startDecoder(run.decoder, run.source);
}

// Compiles the source onto the screen.
int compileOntoScreen(ViewerRun& run) {
  Platform& platform = *run.platform;
  display::startFedSource(run.source);
  startScreen(run);
  ScreenSink sink(run);
  viewer::Compiled& compiled = run.compiled;
  if (!viewer::compileSource(platform, run.line.input, namedOutput(run.line), sink, compiled)) {
    writeError(platform, "cannot compile", run.line.input,
               "the name holds a blank or a control byte");
    return kViewerInputFailed;
  }
  if (compiled.exitCode != kExitCompleted) {
    writeError(platform, "cannot compile", inputLabel(run), compiled.failure);
    return kViewerInputFailed;
  }
  display::endFeeding(run.source);
  applyItems(run);
  return kViewed;
}

// Makes the display file's bytes ready to take: read from a file; a source is compiled onto
// the screen at once.
int openInput(ViewerRun& run) {
  Platform& platform = *run.platform;
  if (run.line.compile) return compileOntoScreen(run);
  if (!toolkit::openInput(platform, run.line.input, OpenMode::kAnyReadable, run.input)) {
    writeError(platform, "cannot open", run.line.input);
    return kViewerInputFailed;
  }
  if (run.line.ansi) return kViewed;  // read by readScreen
  display::startSource(run.source, platform, run.input.handle);
  return kViewed;
}

// Reads the whole display file onto the screen (a compiled source is there already).
int readScreen(ViewerRun& run) {
  if (run.line.compile) return kViewed;
  if (run.line.ansi) {
    if (viewer::readAnsiScreen(*run.platform, run.input.handle, run.line.view, run.screen)) {
      return kViewed;
    }
    writeError(*run.platform, "cannot read", inputLabel(run));
    return kViewerInputFailed;
  }
  startScreen(run);
  display::DecodeResult result = applyItems(run);
  if (!run.screen.stopped && result == display::DecodeResult::kReadError) {
    writeError(*run.platform, "read error on", inputLabel(run));
    return kViewerInputFailed;
  }
  return kViewed;
}

// Why the page may not be written to a file that the compile of the source opened (the source
// itself, or one it includes or copies). Empty when it may.
std::string_view whySourceNotWritten(const ViewerRun& run) {
  switch (run.compiled.openedOutput) {
    case viewer::OpenedOutput::kNone:
      return {};
    case viewer::OpenedOutput::kSource:
      return "it is the source file";
    case viewer::OpenedOutput::kIncludedOrCopied:
      return "the source includes or copies it";
  }
  return {};
}

// Makes the page's output ready. Writing over the display file (under any spelling), or over a
// file the source is made of, would destroy it.
int createOutput(ViewerRun& run, toolkit::OutputFile& output) {
  Platform& platform = *run.platform;
  std::string_view name = namedOutput(run.line);
  std::string_view refusal =
      name.empty() || !run.line.compile ? std::string_view() : whySourceNotWritten(run);
  if (!refusal.empty()) {
    writeError(platform, "cannot create", name, refusal);
    return kViewerOutputFailed;
  }
  Handle guarded = toolkit::isStandardInput(run.input) ? -1 : run.input.handle;
  switch (toolkit::createOutput(platform, name, guarded, output)) {
    case toolkit::Created::kCreated:
      return kViewed;
    case toolkit::Created::kIsTheInput:
      writeError(platform, "cannot create", name, "it is the display file");
      return kViewerOutputFailed;
    case toolkit::Created::kFailed:
      break;
  }
  writeError(platform, "cannot create", name);
  return kViewerOutputFailed;
}

int writeScreen(ViewerRun& run) {
  Platform& platform = *run.platform;
  const viewer::CommandLine& line = run.line;
  toolkit::OutputFile output;
  if (int code = createOutput(run, output); code != kViewed) return code;
  screen::RenderSettings settings;
  settings.ice = line.ice;
  settings.showCodes = line.view.showCodes;
  // A file name may hold any bytes; the page is UTF-8 throughout.
  std::string title = "irtlview: " + toolkit::shownName(inputLabel(run));
  settings.title = title;
  toolkit::startSink(run.output, platform, output.handle, run.outputBlock, sizeof run.outputBlock);
  SinkText out(run.output);
  switch (line.format) {
    case viewer::Format::kTerminal:
      screen::renderTerminal(out, run.screen, settings);
      break;
    case viewer::Format::kText:
      screen::renderText(out, run.screen, settings);
      break;
    case viewer::Format::kHtml:
      screen::renderHtml(out, run.screen, settings);
      break;
  }
  // A page that could not be written whole never takes its name's place.
  if (!toolkit::finishOutput(platform, output, toolkit::flushSink(run.output))) {
    writeError(platform, "write error on", toolkit::labelOf(output));
    return kViewerOutputFailed;
  }
  return kViewed;
}

int outOfMemory(Platform& platform) {
  viewer::writeError(platform, "not enough memory", {});
  return kViewerInputFailed;
}

int view(Platform& platform, int argc, const char* const* argv) {
  auto run = std::unique_ptr<ViewerRun>(new (std::nothrow) ViewerRun);
  if (!run) return outOfMemory(platform);
  // Memory that runs out later ends the run the same way, with the input closed.
  struct InputCloser {
    ViewerRun& run;
    ~InputCloser() { closeInput(run); }
  } closer{*run};
  run->platform = &platform;
  viewer::parseCommandLine(argc, argv, run->line);
  run->input.name = run->line.input;
  switch (run->line.action) {
    case viewer::Action::kHelp:
      return viewer::writeHelp(platform) ? kViewed : kViewerOutputFailed;
    case viewer::Action::kVersion:
      return viewer::writeVersion(platform) ? kViewed : kViewerOutputFailed;
    case viewer::Action::kUsageError:
      viewer::writeUsageError(platform, run->line.problem, run->line.argument);
      return kViewerUsage;
    case viewer::Action::kView:
      break;
  }
  int code = openInput(*run);
  if (code == kViewed) code = readScreen(*run);
  if (code == kViewed) code = writeScreen(*run);
  return code;
}

}  // namespace

int runViewer(Platform& platform, int argc, const char* const* argv) {
  return toolkit::guardMemory([&] { return view(platform, argc, argv); },
                              [&] { return outOfMemory(platform); });
}

}  // namespace irtl
