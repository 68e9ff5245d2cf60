// A case file read and checked: the runs it asks for, what to make before them and the exact
// bytes they must leave behind. tests/e2e/README.md describes the format.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/process_runner.h"
#include "tests/value_notation.h"

namespace irtl::e2e {

struct RunLine {
  int line = 0;
  std::string source;             // the run line as written, for messages
  std::vector<std::string> argv;  // argv[0] is the bare name of a program of the build
};

struct SetupStep {
  enum Kind { kFile, kDir, kFifo, kFedFifo, kLink, kMode } kind = kFile;
  std::string name;
  Bytes content;    // kFile; kFedFifo: what a writer puts into the FIFO; kLink: its target
  mode_t mode = 0;  // kMode
};

// What happens while the program runs, once it has begun to write a file that was not there:
// it is sent a signal, or another run goes from start to end beside it.
struct Meanwhile {
  int signal = 0;  // kill SIGNAL
  RunLine run;     // run PROGRAM ARG...
};

struct Case {
  std::vector<RunLine> runs;
  bool asNobody = false;
  // Where the case holds (tests/system_skips.h): the programs built with pictures or ZIP packs
  // (needs: pictures, packs), or without them (needs: no-pictures, no-packs); and, each with its
  // reason, not for Windows programs, not for them run under Wine, or for them alone.
  bool needsPictures = false;
  bool needsPacks = false;
  bool needsNoPictures = false;
  bool needsNoPacks = false;
  std::string notOnWindows;
  std::string notUnderWine;
  std::string windowsOnly;
  uint64_t memoryLimit = 0;  // bytes of address space the program may have; 0: no limit
  Bytes stdinBytes;
  std::string stdinFrom;  // the file of the run directory that is the standard input, if any
  std::vector<StdoutTarget> stdoutTargets = {StdoutTarget::kPipe};  // each run line meets each
  std::vector<SetupStep> setup;
  std::optional<int> exitCode;
  int killedBy = 0;  // instead of an exit code: the signal that must end the program
  std::optional<Meanwhile> meanwhile;
  uint64_t fileSizeLimit = 0;                     // 0: none
  std::optional<std::vector<std::string>> files;  // every name the run directory holds after
  Bytes expectedStdout;
  Bytes expectedStderr;
  // Where \d stands in them: the offsets of the bytes it comes before.
  std::vector<size_t> stdoutNumbers;
  std::vector<size_t> stderrNumbers;
  std::vector<std::pair<std::string, Bytes>> outputs;
  std::vector<std::string> absent;
};

// Reads a whole case file; a run line must name one of `programs` (names separated by
// blanks). Returns an error message to stand after the file name and a colon ("12: what" for
// a line, " what" for the whole file), empty on success.
std::string readCase(std::string_view source, std::string_view programs, Case& result);

// The name a case file gives a standard output target ("pipe" for the one it cannot name).
std::string_view targetName(StdoutTarget target);

}  // namespace irtl::e2e
