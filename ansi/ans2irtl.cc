#include "ansi/ans2irtl.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "ansi/art_reader.h"
#include "ansi/command_line.h"
#include "ansi/messages.h"
#include "ansi/source_writer.h"
#include "platform/scoped_block.h"
#include "toolkit/display_name.h"
#include "toolkit/memory_guard.h"
#include "toolkit/output_sink.h"
#include "toolkit/program_files.h"
#include "toolkit/program_messages.h"
#include "toolkit/shown_text.h"

namespace irtl {

namespace {

using ansi::writeError;

int outOfMemory(Platform& platform, const ansi::CommandLine& line) {
  writeError(platform, "not enough memory for", line.input);
  return kAnsiInputFailed;
}

bool writeInfo(Platform& platform, const ansi::AnsiScreen& screen, const ansi::ArtRead& read) {
  std::string text;
  if (!read.sauce.present) {
    text = "no SAUCE record\n";
  } else {
    // The fields are bytes of the file: nothing in them may reach the terminal as a control.
    text.append("Title: ").append(toolkit::shownText(read.sauce.title)).append("\n");
    text.append("Author: ").append(toolkit::shownText(read.sauce.author)).append("\n");
    text.append("Group: ").append(toolkit::shownText(read.sauce.group)).append("\n");
  }
  text.append("Width: ").append(std::to_string(screen.width)).append("\n");
  text.append("Rows: ").append(std::to_string(screen.rows)).append("\n");
  return toolkit::writeAll(platform, kStdoutHandle, text);
}

void writeWarnings(Platform& platform, const ansi::AnsiScreen& screen, const ansi::ArtRead& read,
                   const ansi::ConversionCounts& counts) {
  ansi::writeWarning(platform, screen.skipped.sequences,
                     "escape sequences that mean nothing here were skipped");
  ansi::writeWarning(platform, counts.hiddenGlyphs,
                     "control glyphs that a display file cannot show were written as blanks");
  ansi::writeWarning(platform, counts.droppedCells,
                     "cells past column 80 were left out (a display file is 80 columns wide)");
  if (read.widthIgnored) {
    ansi::writeWarning(platform, read.sauce.width,
                       "columns asked for by the SAUCE record were not used: the art came "
                       "through a pipe and was drawn 80 columns wide");
  }
}

// Writes the source of the whole screen; false when a write failed.
bool writeSource(Platform& platform, Handle handle, uint8_t* block, std::string_view name,
                 const ansi::AnsiScreen& screen, const ansi::Sauce& sauce,
                 ansi::ConversionCounts& counts) {
  toolkit::OutputSink sink;
  toolkit::startSink(sink, platform, handle, block, kBlockSize);
  toolkit::putText(sink, ansi::sourceHeader(name, sauce));
  ansi::RowWriter writer;
  std::string row;
  for (uint32_t r = 0; r < screen.rows && !sink.failed; ++r) {
    row.clear();
    ansi::writeRow(screen, r, writer, row);
    toolkit::putText(sink, row);
  }
  counts = writer.counts;
  return toolkit::flushSink(sink);
}

int convert(Platform& platform, const ansi::CommandLine& line) {
  ScopedBlock in(platform);
  ScopedBlock out(platform);
  auto screen = std::unique_ptr<ansi::AnsiScreen>(new (std::nothrow) ansi::AnsiScreen);
  if (in.bytes == nullptr || out.bytes == nullptr || !screen) return outOfMemory(platform, line);
  toolkit::InputFile input;
  if (!toolkit::openInput(platform, line.input, OpenMode::kRegularOnly, input)) {
    writeError(platform, "cannot open", line.input);
    return kAnsiInputFailed;
  }
  bool fromStdin = toolkit::isStandardInput(input);
  // Closes the ANSI file however the conversion ends, memory running out included.
  struct InputCloser {
    Platform& platform;
    toolkit::InputFile& input;
    ~InputCloser() { toolkit::closeInput(platform, input); }
  } closer{platform, input};
  ansi::ArtRead read;
  ansi::ReadOutcome outcome = ansi::readArt(platform, input.handle, in.bytes, *screen, read);
  if (outcome == ansi::ReadOutcome::kReadError) {
    writeError(platform, "cannot read", toolkit::labelOf(input));
    return kAnsiInputFailed;
  }
  if (line.action == ansi::Action::kInfo) {
    return writeInfo(platform, *screen, read) ? kAnsiConverted : kAnsiWriteFailed;
  }
  toolkit::OutputFile output;
  switch (toolkit::createOutput(platform, line.output, fromStdin ? -1 : input.handle, output)) {
    case toolkit::Created::kCreated:
      break;
    case toolkit::Created::kIsTheInput:
      writeError(platform, "cannot create", std::string(line.output) + ": it is the ANSI file");
      return kAnsiOutputFailed;
    case toolkit::Created::kFailed:
      writeError(platform, "cannot create", line.output);
      return kAnsiOutputFailed;
  }
  std::string name =
      fromStdin ? std::string(toolkit::kStdinLabel) : toolkit::displayName(line.input);
  ansi::ConversionCounts counts;
  bool written = writeSource(platform, output.handle, out.bytes, name, *screen, read.sauce, counts);
  // A source that could not be written whole never takes its name's place.
  if (!toolkit::finishOutput(platform, output, written)) {
    writeError(platform, "write error on", toolkit::labelOf(output));
    return kAnsiWriteFailed;
  }
  writeWarnings(platform, *screen, read, counts);
  return kAnsiConverted;
}

int runWith(Platform& platform, int argc, const char* const* argv, ansi::CommandLine& line) {
  ansi::parseCommandLine(argc, argv, line);
  switch (line.action) {
    case ansi::Action::kHelp:
      return ansi::writeHelp(platform) ? kAnsiConverted : kAnsiWriteFailed;
    case ansi::Action::kVersion:
      return ansi::writeVersion(platform) ? kAnsiConverted : kAnsiWriteFailed;
    case ansi::Action::kUsageError:
      ansi::writeUsageError(platform, line.problem, line.argument);
      return kAnsiUsage;
    case ansi::Action::kConvert:
    case ansi::Action::kInfo:
      return convert(platform, line);
  }
  return kAnsiUsage;
}

}  // namespace

int runAnsiConverter(Platform& platform, int argc, const char* const* argv) {
  ansi::CommandLine line;
  return toolkit::guardMemory([&] { return runWith(platform, argc, argv, line); },
                              [&] { return outOfMemory(platform, line); });
}

}  // namespace irtl
