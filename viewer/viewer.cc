#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "compiler/irtc.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "screen/screen.h"
#include "toolkit/colour_choice.h"
#include "toolkit/file_names.h"
#include "toolkit/memory_guard.h"
#include "toolkit/program_messages.h"
#include "toolkit/shown_text.h"
#include "viewer/ansi_input.h"
#include "viewer/command_line.h"
#include "viewer/help.h"
#include "viewer/irtlview.h"
#include "viewer/run_in_directory.h"
#include "viewer/source_compile.h"
#include "viewer/view_run.h"

namespace irtl {

namespace {

using viewer::Format;
using viewer::ViewerRun;

// A batch this long shows its progress on a terminal.
constexpr size_t kProgressFrom = 10;

std::string_view inputLabel(const ViewerRun& run) {
  return toolkit::labelOf(run.input);
}

// The end of the file: the pages not yet written are, and a page asked for that the file does
// not have is a failure.
void endPages(ViewerRun& run) {
  // The input's SAUCE record, read with the art, may ask for iCE colours.
  uint32_t pages = screen::pagesAtEnd(run.pages, run.screen, viewer::iceColours(run));
  if (run.line.page == 0 || run.line.page <= pages) return;
  viewer::fail(run, kViewerInputFailed, "no page " + std::to_string(run.line.page) + " in",
               inputLabel(run),
               "it has " + std::to_string(pages) + (pages == 1 ? " page" : " pages"));
}

// Applies items to the screen until the source has none left, the run stops, or the decoder
// needs bytes that have not come yet.
display::DecodeResult applyItems(ViewerRun& run) {
  return screen::applyItemsInPages(run.pages, run.screen, run.decoder);
}

// The SAUCE record the source's comments keep, as far as the compile has read them: in two
// passes all of it before the first byte is drawn, in one pass what came before.
void takeSourceSauce(ViewerRun& run) {
  if (!std::exchange(run.compiled.sauceChanged, false)) return;
  viewer::takeSauce(run, run.compiled.sauce.sauce);
}

// A compiled display file goes onto the screen as the compiler writes it.
class ScreenSink final : public DisplaySink {
 public:
  explicit ScreenSink(ViewerRun& run) : run_(run) {}
  void take(const uint8_t* bytes, size_t size) override {
    takeSourceSauce(run_);
    if (run_.screen.stopped) return;
    display::feedSource(run_.source, bytes, size);
    applyItems(run_);
  }

 private:
  ViewerRun& run_;
};

void startScreen(ViewerRun& run) {
  run.line.view.stopAtPause = true;
  screen::startScreen(run.screen, run.line.view);
  display::startDecoder(run.decoder, run.source);
}

// A watched file is opened without waiting and only when it is a regular file: a FIFO put in
// its place would hold the watch in its open for good. Anything else is skipped until the next
// change; the warning gives the system's reason (a directory, or no regular file).
void skipNotRegular(ViewerRun& run, Reason reason) {
  viewer::fail(run, kViewerInputFailed, "warning: skipped", run.input.name, reason);
}

// Compiles the source onto the screen.
void compileOntoScreen(ViewerRun& run) {
  Platform& platform = *run.platform;
  display::startFedSource(run.source);
  startScreen(run);
  ScreenSink sink(run);
  viewer::Compiled& compiled = run.compiled;
  if (!viewer::compileSource(platform, run.input.name, sink, compiled)) {
    viewer::fail(run, kViewerInputFailed, "cannot compile", run.input.name,
                 "the name holds a blank or a control byte");
    return;
  }
  if (compiled.exitCode != kExitCompleted) {
    if (run.line.watch && compiled.sourceOpenRefusedForItsKind()) {
      skipNotRegular(run, compiled.reason);
      return;
    }
    // The system's reason says more than the compiler's message, where there is one.
    std::string why =
        compiled.reason != kNoReason ? platform.reasonText(compiled.reason) : compiled.failure;
    viewer::fail(run, kViewerInputFailed, "cannot compile", inputLabel(run), why);
    return;
  }
  takeSourceSauce(run);
  display::endFeeding(run.source);
  applyItems(run);
}

// Reads the display file or the art onto the screen, the pages as they come.
void readOntoScreen(ViewerRun& run) {
  Platform& platform = *run.platform;
  if (run.kind == viewer::InputKind::kArt) {
    viewer::readArtInput(run);
    return;
  }
  OpenMode mode =
      viewer::readsRegularFilesOnly(run.line) ? OpenMode::kRegularOnly : OpenMode::kAnyReadable;
  if (!toolkit::openInput(platform, run.input.name, mode, run.input)) {
    if (run.line.watch && run.input.notRegular()) {
      skipNotRegular(run, run.input.reason);
    } else {
      viewer::fail(run, kViewerInputFailed, "cannot open", run.input.name, run.input.reason);
    }
    return;
  }
  display::startSource(run.source, platform, run.input.handle);
  // The first block tells whether a file taken for a display file by its name plainly is not.
  if (run.line.kind == viewer::InputKind::kFound && display::refillSource(run.source)) {
    const uint8_t* first = run.source.next;
    run.looksLike = viewer::lookOfDisplayFile(first, static_cast<size_t>(run.source.end - first));
  }
  startScreen(run);
  display::DecodeResult result = applyItems(run);
  if (!run.stop && result == display::DecodeResult::kReadError) {
    viewer::fail(run, kViewerInputFailed, "read error on", inputLabel(run), run.source.reason);
  }
}

// A display file whose bytes are plainly of another kind is still shown as one (scripts may rely
// on that), and the option that fits is named after the view.
void noteKind(ViewerRun& run) {
  std::string_view detail;
  switch (run.looksLike) {
    case viewer::InputKind::kSource:
      detail = "shown as a display file, but it looks like IRTL source (--source compiles it)";
      break;
    case viewer::InputKind::kArt:
      detail =
          "shown as a display file, but it starts as ANSI art does (--type ans reads it as ANSI "
          "art)";
      break;
    default:
      return;
  }
  viewer::tell(run, "note:", inputLabel(run), detail);
}

// Reads one input onto the screen, its pages taken as they come.
void showInput(ViewerRun& run, std::string_view input) {
  run.input = toolkit::InputFile{};
  run.input.name = input;
  run.kind = viewer::decideInputKind(run.line.kind, input);
  run.looksLike = viewer::InputKind::kDisplay;
  run.compiled = viewer::Compiled{};
  run.compiled.checkFindings = run.line.watch;
  run.compiled.colourFindings = run.findingColour;
  run.compiled.quiet = run.measuring;
  if (!run.line.runIn.empty()) run.compiled.shownBase = run.line.runIn;
  run.compiled.regularOnly = viewer::readsRegularFilesOnly(run.line);
  run.stop = run.readerGone = false;
  screen::startPages(run.pages, run, run.line.page);
  run.code = kViewed;
  run.hiddenGlyphs = 0;
  run.sauce = ansi::Sauce{};
  run.look = viewer::SauceLook{};
  run.entry = viewer::GalleryEntry{};
  if (run.kind == viewer::InputKind::kSource) {
    compileOntoScreen(run);
  } else {
    readOntoScreen(run);
  }
  if (!run.stop && run.code == kViewed) endPages(run);
}

// One input shown, its pages written to `outputName` (empty: the standard output).
int viewInput(ViewerRun& run, std::string_view input, std::string outputName) {
  run.outputName = std::move(outputName);
  // A file name may hold any bytes; the page is UTF-8 throughout.
  run.title = "irtlview: " + toolkit::shownName(toolkit::labelOf(toolkit::InputFile{input}));
  // The animated picture is as tall as the tallest page: the input is read for that first,
  // writing and telling nothing (what fails there fails again below, and is told then).
  if (run.line.format == Format::kGif) {
    run.measuring = true;
    run.gifRows = 0;
    showInput(run, input);
    toolkit::closeInput(*run.platform, run.input);
    run.measuring = false;
  }
  showInput(run, input);
  viewer::finishOutputs(run);
  noteKind(run);
  toolkit::closeInput(*run.platform, run.input);
  if (run.hiddenGlyphs != 0 && run.code == kViewed) {
    toolkit::writeAll(*run.platform, kStderrHandle,
                      "irtlview: warning: " + std::to_string(run.hiddenGlyphs) +
                          " glyphs that ANSI art cannot hold (TAB, LF, CR, 1A, 1B) written as "
                          "blanks\n");
  }
  return run.code;
}

void decideTerminal(ViewerRun& run) {
  Platform& platform = *run.platform;
  const viewer::CommandLine& line = run.line;
  std::string value;
  bool toTerminal = platform.isTerminal(kStdoutHandle);
  run.colour = toolkit::useColour(platform, line.colour, kStdoutHandle);
  run.findingColour = toolkit::useColour(platform, line.colour, kStderrHandle);
  run.trueColour = platform.environmentVariable("COLORTERM", value) &&
                   (value == "truecolor" || value == "24bit");
  run.callerView = line.format == Format::kTerminal && toTerminal;
  run.line.view.pauseUnmarked = run.callerView;
  bool keys = run.callerView && !line.watch && platform.isTerminal(kStdinHandle) &&
              line.inputs[0] != toolkit::kStandardStream;
  run.interactive = keys && line.page == 0;
  run.keysWhilePaced = keys;
}

// Each input into its file in the directory, which is made first (and the directories above it)
// as mkdir -p makes it; the first failure decides the exit code, the others are still shown.
int viewBatch(ViewerRun& run) {
  Platform& platform = *run.platform;
  std::string_view directory = run.line.directory;
  DoneResult made = platform.makeDirectories(reinterpret_cast<const uint8_t*>(directory.data()),
                                             directory.size());
  if (!made) {
    toolkit::writeFailure(platform, viewer::kProgram, "cannot create directory", directory,
                          made.reason);
    return kViewerOutputFailed;
  }
  if (run.line.index && !viewer::startGallery(run)) return run.code;
  const auto& inputs = run.line.inputs;
  bool progress = inputs.size() >= kProgressFrom && platform.isTerminal(kStderrHandle);
  int code = kViewed;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (progress) {
      toolkit::writeAll(platform, kStderrHandle,
                        "\r\x1b[Kirtlview: " + std::to_string(i + 1) + " of " +
                            std::to_string(inputs.size()) + " files");
      run.progressShown = true;
    }
    int done = viewInput(run, inputs[i],
                         toolkit::fileInDirectory(run.line.directory, inputs[i],
                                                  viewer::extensionOf(run.line.format)));
    if (code == kViewed) code = done;
  }
  if (run.progressShown) toolkit::writeAll(platform, kStderrHandle, "\r\x1b[K");
  if (run.line.index) {
    int gallery = viewer::finishGallery(run);
    if (code == kViewed) code = gallery;
  }
  return code;
}

// The terminal view, drawn again whenever the input or a file its source includes or copies
// changes, the checker's findings on a source under the screen. A file is watched from before it is
// read to the end, so that a change while the screen is drawn is seen too.
int watch(ViewerRun& run) {
  Platform& platform = *run.platform;
  std::string_view input = run.line.inputs[0];
  Reason notWatched = kNoReason;  // why the last file that could not be watched could not
  auto watchName = [&](std::string_view name) {
    DoneResult done =
        platform.watchFile(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    if (!done) notWatched = done.reason;
    return done.done;
  };
  bool watched = watchName(input);
  for (;;) {
    if (platform.isTerminal(kStdoutHandle)) {
      toolkit::writeAll(platform, kStdoutHandle, viewer::kClearTerminal);
    }
    int code = viewInput(run, input, {});
    if (run.readerGone) return code;
    if (!run.compiled.findings.empty()) {
      toolkit::writeAll(platform, kStderrHandle, run.compiled.findings);
    }
    for (const std::string& name : run.compiled.names) watched = watchName(name) || watched;
    WatchResult result = watched ? platform.waitForChange() : WatchResult::kFailed;
    if (result == WatchResult::kChanged) continue;
    if (result == WatchResult::kEnded) return code;
    toolkit::writeFailure(platform, viewer::kProgram, "cannot watch", input,
                          watched ? kNoReason : notWatched);
    return kViewerInputFailed;
  }
}

int outOfMemory(Platform& platform) {
  toolkit::writeError(platform, viewer::kProgram, "not enough memory", {});
  return kViewerInputFailed;
}

int view(Platform& platform, int argc, const char* const* argv) {
  auto run = std::unique_ptr<ViewerRun>(new (std::nothrow) ViewerRun);
  if (!run) return outOfMemory(platform);
  run->platform = &platform;
  // Memory that runs out later ends the run the same way, with the input closed.
  toolkit::InputCloser closer{platform, run->input};
  viewer::parseCommandLine(argc, argv, run->line);
  if (run->line.request.asked != toolkit::Asked::kRun) {
    return toolkit::answerRequest(platform, viewer::kProgram, viewer::kHelp, run->line.request,
                                  kViewerOutputFailed);
  }
  for (const viewer::CommandLine::Warning& warning : run->line.warnings) {
    toolkit::writeError(platform, viewer::kProgram, "warning: " + warning.text, warning.value);
  }
  // With -C every name is taken from the directory, outputs too, as if the run had been
  // started there.
  std::optional<viewer::RunInDirectory> inDirectory;
  if (!run->line.runIn.empty()) {
    Reason refused = toolkit::whyNoDirectory(platform, run->line.runIn);
    if (refused != kNoReason) {
      toolkit::writeFailure(platform, viewer::kProgram, "cannot run in", run->line.runIn, refused);
      return kViewerInputFailed;
    }
    inDirectory.emplace(platform, run->line.runIn);
    run->platform = &*inDirectory;
  }
  decideTerminal(*run);
  if (run->line.watch) return watch(*run);
  if (!run->line.directory.empty()) return viewBatch(*run);
  return viewInput(*run, run->line.inputs[0], std::string(run->line.outputName));
}

}  // namespace

int runViewer(Platform& platform, int argc, const char* const* argv) {
  return toolkit::guardMemory([&] { return view(platform, argc, argv); },
                              [&] { return outOfMemory(platform); });
}

}  // namespace irtl
