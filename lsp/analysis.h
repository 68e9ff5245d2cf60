// One compilation of a document, as irtlcheck compiles a source: the checker's findings, the
// labels with every place that defines or references them, the files met and the size of the
// display file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "compiler/compile.h"
#include "lsp/token_index.h"
#include "platform/platform.h"

namespace irtl::lsp {

// A token's "[" in a file of the compile.
struct CompilePlace {
  uint32_t file = 0;  // in Analysis::files
  uint64_t offset = 0;
  uint64_t line = 1;    // from 1, counting LF bytes
  uint64_t column = 1;  // from 1, in bytes
};

struct LabelFacts {
  uint64_t value = 0;  // the position the first definition marks
  bool fits = true;    // five digits hold it
  // Every place, once, in the order the compile first met them: the first definition wins.
  std::vector<CompilePlace> definitions;
  std::vector<CompilePlace> references;
};

// Which words of a label a finding on it concerns.
enum class LabelRole : uint8_t { kAny, kDefinition, kReference };

struct Finding {
  CompilePlace place;
  checker::FindingKind kind = checker::FindingKind::kToken;
  checker::Severity severity = checker::Severity::kWarning;
  std::string message;  // as irtlcheck writes it after the severity
  std::string label;    // the label it concerns, if any
  LabelRole role = LabelRole::kAny;
  // kOtherFile, found only beside the source: the name by which irtc, run in the base, reads
  // that file; empty when no directive can give one.
  std::string nameFromBase;
};

// A change to a file of the compile: the bytes from `start` to `end` become `text` (source
// bytes).
struct FileEdit {
  uint64_t start = 0;
  uint64_t end = 0;
  std::string text;
};

// What mends a finding, in the file it stands in: whatever adds a finding whose mending it knows
// adds this beside it, and the editor offers it as a quick fix.
struct FindingFix {
  uint32_t finding = 0;  // in Analysis::findings
  std::string title;     // what the editor offers: "Change 'yelow' to 'yellow'"
  std::vector<FileEdit> edits;
};

using LabelMap =
    std::map<std::string, LabelFacts>;  // by name, lower-cased as the compiler takes it

struct Analysis {
  // The files by the names the compile gave them (the source's own name first).
  std::vector<std::string> files;
  LabelMap labels;
  std::vector<Finding> findings;  // sorted by file and position
  std::vector<FindingFix> fixes;  // in the order of their findings
  // The tokens of each file (by its place in `files`; none for a file read by no token), as the
  // compile read them: the source's own, and each included file's the first time it was read.
  std::vector<TokenIndex> tokens;
  // The labels of the tokens' label words, by the numbers the words give them.
  std::vector<const LabelMap::value_type*> wordLabels;
};

// A label's value as a reference writes it: five digits.
std::string fiveDigits(uint64_t value);

// What is compiled: the editor's text of a source, with the name the compile gives it, the
// directory its includes and copies are taken from, and the path of its file on the disk
// (empty when it has none).
struct SourceText {
  std::string_view bytes;
  std::string_view name;
  std::string_view directory;
  std::string_view path;
};

// Compiles `source` over `platform`, as irtc compiles the file when it runs in `directory`:
// the editor's text stands for the file on the disk, so that an include of that file is
// refused as a source including itself, and its includes and copies are read from the disk.
// Nothing is written. Memory that runs out in the compile is thrown on (std::bad_alloc), so that
// the message that asked for it fails as one that runs out anywhere else does.
CompileResult compileDocument(Platform& platform, const SourceText& source,
                              CompileObserver* observer, DisplaySink* display);

// Compiles `source` over `platform` (which reads the other files). `reportAll` adds the notes
// on labels never referenced. A source that is a file gets the notes on includes and copies for
// which its folder holds another file than the one the directory gives.
Analysis analyse(Platform& platform, const SourceText& source, bool reportAll);

}  // namespace irtl::lsp
