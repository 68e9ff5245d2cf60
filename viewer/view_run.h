// The working state of one irtlview run and the steps that share it: a view of one input
// (its pages found as the screen is drawn, viewer.cc), and the pages written out in the
// chosen format (page_output.cc).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "display/byte_source.h"
#include "display/decoder.h"
#include "picture/ansilove_library.h"
#include "platform/platform.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "toolkit/output_sink.h"
#include "toolkit/program_files.h"
#include "viewer/command_line.h"
#include "viewer/gallery.h"
#include "viewer/gif_output.h"
#include "viewer/input_kind.h"
#include "viewer/paced_output.h"
#include "viewer/picture_choice.h"
#include "viewer/source_compile.h"

namespace irtl::viewer {

// Home, then clear: what a terminal shows next stands on an empty screen.
inline constexpr std::string_view kClearTerminal = "\x1b[H\x1b[2J";

// The blocks of the source and of the output make it large: it lives on the heap. The pages
// that are found are written out as they come (page_output.cc).
struct ViewerRun final : screen::PageTaker {
  // Writes the page in the chosen format; false once the run has stopped (the page asked for
  // is written, q was pressed, or an output failed).
  bool takePage(const screen::Screen& page, uint32_t number, uint32_t mark, bool more) override;

  Platform* platform = nullptr;
  CommandLine line;

  // How the terminal view is shown, decided once for the run.
  bool colour = false;
  bool findingColour = false;  // of the checker's findings under a watched source's screen
  bool trueColour = false;
  bool interactive = false;  // a person at the terminal presses a key at each pause
  // The terminal view on a terminal, as the caller sees it: a page replaces the screen where
  // it can, and a pause shows no marker.
  bool callerView = false;
  // --baud: the terminal view's writes go through this pacer; a key may end its waits.
  std::optional<PacedOutput> paced;
  bool keysWhilePaced = false;

  // The input of the view: a display file, ANSI art, or a source compiled onto the screen
  // (named here but never opened).
  toolkit::InputFile input;
  InputKind kind = InputKind::kDisplay;
  // A display file that plainly is of another kind (kSource, kArt): a note says so at the end.
  InputKind looksLike = InputKind::kDisplay;
  Compiled compiled;
  display::ByteSource source;
  display::Decoder decoder;
  screen::Screen screen;

  screen::Pages pages;
  bool stop = false;        // no more pages: the one asked for is written, q was pressed,
                            // or an output failed
  bool readerGone = false;  // the standard output's reader has had enough: the run ends
  int code = 0;             // kViewed, or the exit code of the first failure

  // The outputs: one document (terminal, text, web page) or one file per page.
  std::string outputName;  // the named output of this input; empty: the standard output
  toolkit::OutputFile document;
  bool documentStarted = false;
  std::deque<std::string> pageNames;  // the names of pageFiles, which refer to them
  std::deque<toolkit::OutputFile> pageFiles;
  std::set<std::string> written;  // the names written in this run, over all inputs
  toolkit::OutputSink output;
  std::string title;  // of the web page
  uint64_t hiddenGlyphs = 0;

  // --gif: the animation being made, and the rows of its picture, found by a first reading
  // of the input that writes nothing and tells nothing (`measuring`).
  GifPlayback gif;
  uint32_t gifRows = 0;
  bool measuring = false;

  bool ansiloveTried = false;
  bool ansiloveLoaded = false;
  picture::AnsiloveLibrary ansilove;

  // What the input's SAUCE record tells: its fields for the gallery, and how its pictures are
  // drawn (takeSauce).
  ansi::Sauce sauce;
  SauceLook look;
  // The gallery of a batch (--index): an entry for each input whose pages were all written.
  std::vector<GalleryEntry> gallery;
  GalleryEntry entry;  // of the input being shown
  std::string galleryName;
  toolkit::OutputFile galleryFile;  // made before the first input, put in place after the last
  bool galleryRefused = false;      // it would replace an input's file

  bool progressShown = false;  // the progress line of a batch stands on the terminal
  uint8_t outputBlock[kBlockSize];
};

// A message on the standard error stream, a batch's progress line taken away first.
void tell(ViewerRun& run, std::string_view text, std::string_view name,
          std::string_view detail = {});
// The first failure decides the exit code; nothing more is written once one has come.
void fail(ViewerRun& run, int code, std::string_view text, std::string_view name,
          std::string_view detail = {});
// A failure the system gave `reason` for.
void fail(ViewerRun& run, int code, std::string_view text, std::string_view name, Reason reason);
// A write to `output` that failed for `reason`: "write error on", unless the standard output's
// reader has gone, which ends the run quietly.
void failWrite(ViewerRun& run, const toolkit::OutputFile& output, Reason reason);

// The SAUCE record of the input, read with the art or kept by its source: its fields go to the
// gallery, its font, letter spacing and iCE flag (or the format's own iCE colours, `formatIce`)
// decide the pictures where no option does.
void takeSauce(ViewerRun& run, const ansi::Sauce& sauce, bool formatIce = false);
// Bit 7 of an attribute is a bright background: --ice, or the input's record or format asks.
bool iceColours(const ViewerRun& run);

// The gallery of the batch (--index), made before the first input is shown: false (the run's
// failure) when it cannot be; put in place after the last with an entry for each input drawn
// whole, unless it would replace an input's file. Returns the batch's exit code for it.
bool startGallery(ViewerRun& run);
int finishGallery(ViewerRun& run);

// How the run's pictures are drawn: the options, else the input's SAUCE record.
picture::DrawingOptions drawingOptionsOf(const ViewerRun& run);

// Loads libansilove for the run's pictures, once; false (the run's failure) when it cannot be.
bool loadAnsilove(ViewerRun& run);

// Makes the document's output (terminal, web page, animated picture) and starts it: before its
// first page, or for --gif of art drawn as it is read, before the art's first byte. False (the
// run's failure) when it cannot be.
bool startDocument(ViewerRun& run);

// Ends the outputs of a view: put in place when the view succeeded, else left out.
void finishOutputs(ViewerRun& run);

// The name of page `number` of the output `name`: the name itself for page 1, then "-N"
// before the extension of its last part (page.png, page-2.png, page-3.png).
std::string pageFileName(std::string_view name, uint32_t number);

}  // namespace irtl::viewer
