// The pages of a view written in the chosen format: into one document (the terminal view,
// text, a web page) or one file each (PNG, ANSI art).
#include <algorithm>
#include <string>

#include "picture/page_font.h"
#include "picture/png.h"
#include "platform/name_syntax.h"
#include "screen/ansi_art.h"
#include "screen/render.h"
#include "toolkit/file_names.h"
#include "toolkit/program_messages.h"
#include "viewer/exported_sauce.h"
#include "viewer/help.h"
#include "viewer/irtlview.h"
#include "viewer/paced_output.h"
#include "viewer/view_run.h"

namespace irtl::viewer {

namespace {

// What a renderer makes goes into the output's block.
class SinkText final : public screen::TextSink {
 public:
  explicit SinkText(toolkit::OutputSink& sink) : sink_(sink) {}
  void put(std::string_view text) override { toolkit::putText(sink_, text); }

 private:
  toolkit::OutputSink& sink_;
};

// The input whose file an output must not replace: the display file, the art, or a source
// read from the standard input. The files of a named source's compile are checked at the end.
Handle guardedInput(const ViewerRun& run) {
  if (toolkit::isStandardInput(run.input)) {
    return toolkit::guardedHandle(*run.platform, kStdinHandle);
  }
  return run.kind == InputKind::kSource ? -1 : run.input.handle;
}

std::string_view inputKind(const ViewerRun& run) {
  return run.kind == InputKind::kSource ? "it is the source file"
         : run.kind == InputKind::kArt  ? "it is the ANSI file"
                                        : "it is the display file";
}

bool createOutput(ViewerRun& run, std::string_view name, toolkit::OutputFile& output) {
  if (!name.empty() && run.written.count(std::string(name)) != 0) {
    fail(run, kViewerOutputFailed, "cannot create", name, "this run has written it already");
    return false;
  }
  switch (toolkit::createOutput(*run.platform, name, guardedInput(run), output)) {
    case toolkit::Created::kCreated:
      if (!name.empty()) run.written.insert(std::string(name));
      return true;
    case toolkit::Created::kIsTheInput:
      fail(run, kViewerOutputFailed, "cannot create", name, inputKind(run));
      return false;
    case toolkit::Created::kFailed:
      break;
  }
  fail(run, kViewerOutputFailed, "cannot create", name, output.reason);
  return false;
}

screen::RenderSettings renderSettings(const ViewerRun& run) {
  screen::RenderSettings settings;
  settings.ice = iceColours(run);
  settings.showCodes = run.line.view.showCodes;
  settings.trueColour = run.trueColour;
  settings.title = run.title;
  settings.font = picture::pageFontBase64();
  return settings;
}

// q pressed while the terminal view was paced stops the view as it does at a pause.
bool pacingStopped(ViewerRun& run) {
  if (run.paced && run.paced->stopped()) run.stop = true;
  return run.paced && run.paced->stopped();
}

// At a pause of the terminal view: the person at the terminal presses a key for the next page.
void waitForKey(ViewerRun& run, uint32_t next) {
  toolkit::putText(run.output,
                   "-- press a key for page " + std::to_string(next) + ", q to stop --");
  if (!toolkit::flushSink(run.output) || pacingStopped(run)) return;
  KeyResult key = run.platform->readKey();
  toolkit::putText(run.output, "\r\x1b[K");
  if (key.ok && stopsPaging(key.key)) run.stop = true;
  if (run.paced) run.paced->pauseReached();
}

bool putDocumentPage(ViewerRun& run, const screen::Screen& page, uint32_t mark, bool more) {
  if (!run.documentStarted && !startDocument(run)) return false;
  SinkText out(run.output);
  screen::RenderSettings settings = renderSettings(run);
  switch (run.line.format) {
    case Format::kHtml:
      screen::renderHtmlPage(out, page, settings, mark);
      break;
    case Format::kGif:
      if (!putGifPage(run, page)) return false;
      break;
    case Format::kTerminal:
      // On a terminal a page replaces the screen where that loses none: with a key between the
      // pages, or alone. Pages that follow each other without a wait stand one under another,
      // marked, as in a pipe (--watch clears before each view of its own).
      if (run.callerView && !run.line.watch && (run.interactive || !run.pages.several)) {
        toolkit::putText(run.output, kClearTerminal);
      } else if (mark != 0) {
        screen::renderPageMark(out, mark);
      }
      if (run.colour) {
        screen::renderTerminal(out, page, settings);
      } else {
        screen::renderText(out, page, settings);
      }
      if (run.interactive && more) {
        waitForKey(run, mark + 1);
      } else if (run.paced) {
        // Paced, the page goes out as it is made, so that the next one is not waited for.
        toolkit::flushSink(run.output);
        pacingStopped(run);
      }
      break;
    default:
      if (mark != 0) screen::renderPageMark(out, mark);
      screen::renderText(out, page, settings);
      break;
  }
  if (run.output.failed) {
    failWrite(run, run.document, run.output.reason);
    return false;
  }
  return true;
}

// A screen taller than a PNG picture can be is refused before anything is drawn or made for it.
bool fitsPicture(ViewerRun& run, const screen::Screen& page, std::string_view name) {
  uint32_t rows = screen::pictureRows(page);
  uint32_t most = picture::maxPictureRows(drawingOptionsOf(run));
  if (rows <= most) return true;
  fail(run, kViewerOutputFailed, "cannot draw", name.empty() ? toolkit::kStdoutLabel : name,
       "the page has " + std::to_string(rows) + " rows; a PNG picture holds at most " +
           std::to_string(most) + " (" + std::to_string(picture::kMaxPictureHeight) +
           " pixels high)");
  return false;
}

// The gallery's entry takes the size of the first page.
void noteFirstPage(ViewerRun& run, const screen::Screen& page) {
  GalleryEntry& entry = run.entry;
  entry.rows = screen::pictureRows(page);
  if (run.line.format == Format::kGif) {
    entry.width = run.gif.canvas.width;
    entry.height = run.gif.canvas.height;
  } else if (run.line.format == Format::kPng) {
    picture::DrawingOptions options = drawingOptionsOf(run);
    entry.width = picture::pictureWidth(options);
    entry.height = picture::pictureHeight(entry.rows, options);
  }
}

// A page in a file of its own (or alone on the standard output).
bool putPageFile(ViewerRun& run, const screen::Screen& page, uint32_t number) {
  bool standard = run.outputName.empty() || run.outputName == toolkit::kStandardStream;
  if (standard && run.pages.several) {
    fail(run, kViewerOutputFailed, "more than one page for the standard output", {},
         "pick one with --page N");
    return false;
  }
  std::string name = standard ? std::string() : pageFileName(run.outputName, number);
  if (run.line.format == Format::kPng && (!fitsPicture(run, page, name) || !loadAnsilove(run))) {
    return false;
  }
  run.pageNames.push_back(std::move(name));
  run.pageFiles.emplace_back();
  toolkit::OutputFile& file = run.pageFiles.back();
  if (!createOutput(run, run.pageNames.back(), file)) {
    run.pageFiles.pop_back();
    run.pageNames.pop_back();
    return false;
  }
  toolkit::startSink(run.output, *run.platform, file.handle, run.outputBlock,
                     sizeof run.outputBlock);
  SinkText out(run.output);
  if (run.line.format == Format::kPng) {
    switch (picture::drawScreen(run.ansilove, page, drawingOptionsOf(run), out)) {
      case picture::Drawn::kDrawn:
        break;
      case picture::Drawn::kNoMemory:
        fail(run, kViewerInputFailed, "not enough memory", {});
        return false;
      case picture::Drawn::kFailed:
        fail(run, kViewerOutputFailed, "libansilove could not draw", toolkit::labelOf(file));
        return false;
    }
  } else {
    screen::AnsiArtSettings settings;
    settings.utf8 = run.line.utf8;
    std::string today = screen::sauceDate(run.platform->today());
    settings.sauce = exportedSauce(run.line, run.sauce, iceColours(run), today);
    screen::AnsiArtCounts counts;
    screen::renderAnsiArt(out, page, settings, counts);
    run.hiddenGlyphs += counts.hiddenGlyphs;
  }
  // Written whole, the page waits closed: the pages take their names' places together at the
  // end, and a file with many pauses holds no descriptor for each.
  if (!toolkit::flushSink(run.output)) {
    failWrite(run, file, run.output.reason);
    return false;
  }
  if (!toolkit::holdOutput(*run.platform, file)) {
    failWrite(run, file, file.reason);
    return false;
  }
  return true;
}

// The gallery names the files of a page by their names in its own directory, and an input by
// the last part of its name.
std::string_view nameInDirectory(std::string_view file) {
  return file.substr(lastPartAt(file));
}

// An input shown whole goes into the gallery, unless the gallery would replace one of its
// files: the input itself, or a file its source's compile opened.
void noteInGallery(ViewerRun& run) {
  toolkit::OutputFile& gallery = run.galleryFile;
  bool isInput =
      run.kind == InputKind::kSource
          ? gallery.replacesFile && openedBy(run.compiled, gallery.replaces) != OpenedOutput::kNone
          : !toolkit::isStandardInput(run.input) &&
                toolkit::namesOpenFile(*run.platform, run.input.handle, gallery.name);
  if (isInput) {
    fail(run, kViewerOutputFailed, "cannot create", gallery.name,
         run.kind == InputKind::kSource ? "the source opens it" : inputKind(run));
    run.galleryRefused = true;
    return;
  }
  GalleryEntry& entry = run.entry;
  entry.name = nameInDirectory(toolkit::labelOf(run.input));
  if (run.documentStarted) {
    entry.files.emplace_back(nameInDirectory(run.document.name));
  } else {
    for (const std::string& name : run.pageNames) entry.files.emplace_back(nameInDirectory(name));
  }
  if (entry.files.empty()) return;
  if (run.sauce.present) {
    entry.title = run.sauce.title;
    entry.author = run.sauce.author;
    entry.group = run.sauce.group;
  }
  run.gallery.push_back(std::move(entry));
}

}  // namespace

bool startDocument(ViewerRun& run) {
  if (run.line.format == Format::kGif && !prepareGifPlayback(run)) return false;
  if (!createOutput(run, run.outputName, run.document)) return false;
  run.documentStarted = true;
  // --baud paces the terminal view through a platform in front of the real one.
  Platform* writer = run.platform;
  if (run.line.format == Format::kTerminal && run.line.baud != 0) {
    if (!run.paced) run.paced.emplace(*run.platform, run.line.baud, run.keysWhilePaced);
    writer = &*run.paced;
  }
  toolkit::startSink(run.output, *writer, run.document.handle, run.outputBlock,
                     sizeof run.outputBlock);
  if (run.line.format == Format::kGif) return startGifPlayback(run);
  if (run.line.format == Format::kHtml) {
    SinkText out(run.output);
    screen::renderHtmlHead(out, renderSettings(run));
  }
  return true;
}

picture::DrawingOptions drawingOptionsOf(const ViewerRun& run) {
  return drawingOptions(run.line.picture, run.look, run.line.ice);
}

bool loadAnsilove(ViewerRun& run) {
  if (!run.ansiloveTried) {
    run.ansiloveTried = true;
    run.ansiloveLoaded = picture::loadAnsilove(*run.platform, run.ansilove);
  }
  if (!run.ansiloveLoaded && !picture::kPicturesBuilt) {
    fail(run, kViewerOutputFailed, "cannot draw pictures", {},
         "this build draws none (it is built without libansilove)");
  } else if (!run.ansiloveLoaded) {
    fail(run, kViewerOutputFailed, "cannot draw pictures:", picture::kAnsiloveFile,
         "the library cannot be loaded (Debian's package libansilove1)");
  }
  return run.ansiloveLoaded;
}

void tell(ViewerRun& run, std::string_view text, std::string_view name, std::string_view detail) {
  if (run.measuring) return;
  if (run.progressShown) {
    toolkit::writeAll(*run.platform, kStderrHandle, "\r\x1b[K");
    run.progressShown = false;
  }
  toolkit::writeError(*run.platform, kProgram, text, name, detail);
}

void fail(ViewerRun& run, int code, std::string_view text, std::string_view name,
          std::string_view detail) {
  tell(run, text, name, detail);
  if (run.code == kViewed) run.code = code;
  run.stop = true;
}

void fail(ViewerRun& run, int code, std::string_view text, std::string_view name, Reason reason) {
  fail(run, code, text, name, run.platform->reasonText(reason));
}

void failWrite(ViewerRun& run, const toolkit::OutputFile& output, Reason reason) {
  if (toolkit::readerHasGone(output, reason)) {
    run.readerGone = true;
    run.stop = true;
    return;
  }
  fail(run, kViewerOutputFailed, "write error on", toolkit::labelOf(output), reason);
}

bool ViewerRun::takePage(const screen::Screen& page, uint32_t number, uint32_t mark, bool more) {
  if (stop) return false;
  if (measuring) {
    gifRows = std::max(gifRows, screen::pictureRows(page));
    return true;
  }
  bool put = line.format == Format::kPng || line.format == Format::kAns
                 ? putPageFile(*this, page, number)
                 : putDocumentPage(*this, page, mark, more);
  if (put && entry.pages++ == 0) noteFirstPage(*this, page);
  return put && !stop;
}

void takeSauce(ViewerRun& run, const ansi::Sauce& sauce, bool formatIce) {
  run.sauce = sauce;
  run.look = lookOfSauce(sauce);
  run.look.ice = run.look.ice || formatIce;
}

bool iceColours(const ViewerRun& run) {
  return run.line.ice || run.look.ice;
}

void finishOutputs(ViewerRun& run) {
  Platform& platform = *run.platform;
  if (run.documentStarted) {
    if (run.line.format == Format::kHtml && run.code == kViewed) {
      SinkText out(run.output);
      screen::renderHtmlEnd(out);
    }
    if (run.line.format == Format::kGif) {
      if (run.code == kViewed) {
        finishGifPlayback(run);
      } else {
        picture::endGif(run.gif.writer);
      }
    }
    if (!toolkit::flushSink(run.output) && run.code == kViewed) {
      failWrite(run, run.document, run.output.reason);
    }
  }
  std::deque<toolkit::OutputFile*> outputs;
  if (run.documentStarted) outputs.push_back(&run.document);
  for (toolkit::OutputFile& file : run.pageFiles) outputs.push_back(&file);
  // An output may not replace a file that the compile of the source read: the source itself,
  // or a file it includes or copies, by any name.
  for (toolkit::OutputFile* output : outputs) {
    if (run.kind != InputKind::kSource || !output->replacesFile || run.code != kViewed) continue;
    switch (openedBy(run.compiled, output->replaces)) {
      case OpenedOutput::kNone:
        break;
      case OpenedOutput::kSource:
        fail(run, kViewerOutputFailed, "cannot create", output->name, "it is the source file");
        break;
      case OpenedOutput::kIncludedOrCopied:
        fail(run, kViewerOutputFailed, "cannot create", output->name,
             "the source includes or copies it");
        break;
    }
  }
  // A page that could not be written whole never takes its name's place, nor do the others.
  for (toolkit::OutputFile* output : outputs) {
    if (!toolkit::finishOutput(platform, *output, run.code == kViewed) && run.code == kViewed) {
      failWrite(run, *output, output->reason);
    }
  }
  if (run.line.index && run.code == kViewed) noteInGallery(run);
  run.documentStarted = false;
  run.pageFiles.clear();
  run.pageNames.clear();
}

std::string_view extensionOf(Format format) {
  switch (format) {
    case Format::kPng:
      return ".png";
    case Format::kAns:
      return ".ans";
    case Format::kGif:
      return ".gif";
    case Format::kHtml:
      return ".html";
    case Format::kText:
    case Format::kTerminal:
      break;
  }
  return ".txt";
}

std::string pageFileName(std::string_view name, uint32_t number) {
  if (number == 1) return std::string(name);
  size_t at = toolkit::extensionAt(name);
  return std::string(name.substr(0, at)) + "-" + std::to_string(number) +
         std::string(name.substr(at));
}

}  // namespace irtl::viewer

namespace irtl::viewer {

bool startGallery(ViewerRun& run) {
  run.galleryName = galleryFileIn(run.line.directory);
  toolkit::OutputFile& gallery = run.galleryFile;
  if (toolkit::createOutput(*run.platform, run.galleryName, -1, gallery) !=
      toolkit::Created::kCreated) {
    fail(run, kViewerOutputFailed, "cannot create", run.galleryName, gallery.reason);
    return false;
  }
  run.written.insert(run.galleryName);
  return true;
}

int finishGallery(ViewerRun& run) {
  Platform& platform = *run.platform;
  toolkit::OutputFile& gallery = run.galleryFile;
  bool written = false;
  if (!run.galleryRefused) {
    std::string page =
        galleryPage(run.line.directory, run.gallery,
                    run.line.format == Format::kPng || run.line.format == Format::kGif);
    WriteResult result = writeFully(platform, gallery.handle,
                                    reinterpret_cast<const uint8_t*>(page.data()), page.size());
    written = !result.failed && result.count == page.size();
    if (!written) gallery.reason = result.reason;
  }
  // Closed first, so that a gallery not written whole is dropped at once.
  if (!toolkit::holdOutput(platform, gallery)) written = false;
  if (!toolkit::finishOutput(platform, gallery, written)) written = false;
  if (written) return kViewed;
  if (!run.galleryRefused) {
    toolkit::writeFailure(platform, kProgram, "write error on", gallery.name, gallery.reason);
  }
  return kViewerOutputFailed;
}

}  // namespace irtl::viewer
