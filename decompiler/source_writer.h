// Items of a display file written as IRTL source that irtc compiles back into their bytes,
// in the canonical style: text as text, commands as keywords, colours as colour phrases,
// numeric tokens only for what nothing else gives exactly.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/item.h"
#include "toolkit/output_sink.h"

namespace irtl::decompiler {

using toolkit::OutputSink;

struct SourceWriter {
  OutputSink* sink = nullptr;
  // The run of equal text bytes that irtc holds pending at this point of the source: its byte
  // and its length less the runs of 127 that it has already stored.
  bool runOpen = false;
  uint8_t runByte = 0;
  uint8_t runRest = 0;
  // A CR waits for the next item: before an LF it is written as text (a line end), otherwise
  // as [cr].
  bool crPending = false;
};

void startWriter(SourceWriter& writer, OutputSink& sink);
// The comment token that names the display file; it compiles into nothing.
void writeHeader(SourceWriter& writer, std::string_view displayName);
void writeItem(SourceWriter& writer, const display::Item& item);
// Writes what still waits; the last call for a file.
void finishWriter(SourceWriter& writer);

}  // namespace irtl::decompiler
