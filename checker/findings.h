// What a check finds, collected from one compilation of the source and then put in order.
//
// A place (a token's "[" in a file) that is compiled more than once, because its file is
// included more than once, meets the same things each time: each finding is kept once per
// place, with the number of times the place met it. Memory grows with the labels (each name
// is held once) and with the findings, never with how often a place is compiled.
//
// Memory for labels can run out, the compiler's or the collector's own. The compile goes on
// without the labels it could not store, and so does the collection: from the first place where
// memory was refused, labels are no longer followed, that place gets the one error, and the
// findings that need every label of the source (never defined, never referenced) are left out
// unless every definition and reference had been met by then. Every step keeps the collection
// whole when an allocation fails in it, and a spare entry is kept for that one error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "checker/block_list.h"
#include "checker/label_table.h"
#include "checker/number_slots.h"
#include "compiler/compile_events.h"
#include "platform/platform.h"

namespace irtl::toolkit {
class CompileHeadroom;
}

namespace irtl::checker {

enum class Severity : uint8_t { kNote, kWarning, kError };

enum class FindingKind : uint8_t {
  kToken,            // an unrecognised token: `text`
  kNotOpened,        // an include or copy file that cannot be opened: `text`
  kNearKeyword,      // a label word one edit away from a keyword
  kDefinedAgain,     // a second definition of a label
  kBeyondReach,      // a definition at `value`, which five digits cannot hold
  kNeverDefined,     // a reference to a label that is never defined
  kNeverReferenced,  // a definition of a label that is never referenced (with --all)
  kLabelMemory,      // the compiler's label memory ran out (kept once, at the first place)
  kOtherFile,        // an include or copy that the source's folder has another file for: `text`
};

inline constexpr uint32_t kNone = UINT32_MAX;

// Where a finding stands and how often that place met it.
struct Place {
  uint32_t file = 0;             // in the order the compilation first met the files
  uint32_t nextPending = kNone;  // a reference: the label's next place while it is undefined
  uint64_t offset = 0;
  uint64_t line = 1;
  uint64_t column = 1;
  uint64_t times = 0;
};

struct Finding {
  FindingKind kind = FindingKind::kToken;
  Severity severity = Severity::kWarning;
  uint32_t place = 0;     // in places()
  uint32_t label = 0;     // the label findings' label
  uint64_t value = 0;     // kBeyondReach: the position
  uint32_t sequence = 0;  // findings at one place keep the order they were found in
  uint32_t text = kNone;  // kToken, kNotOpened, kOtherFile: the text, in the collector's texts
  // kOtherFile, found only beside the source: the name by which irtc, run in the base, reads
  // that file, in the collector's texts; kNone when no directive can give one.
  uint32_t nameFromBase = kNone;
};

// Where the compile takes its names from, told against the source's own folder. irtc opens
// the files a source includes and copies by their names as they stand, from the directory it
// runs in; whoever edits the source may think of the folder the source is in. A check given
// both notes each include or copy that the source's folder has another file for (or one where
// the base has none, or none where the base has one), and says where irtc looks.
struct IncludeBase {
  Platform* platform = nullptr;  // through which the files are looked at; nullptr: no notes
  std::string base;              // the directory names are taken from ("": the current one)
  std::string sourceFolder;      // the folder the source is in, named as `base` is
  // The base as the note names it: the directory as whoever runs the check knows it, "." for
  // the current directory.
  std::string shownBase;
};

// Listens to a compilation and keeps every finding once per place. `reportAll` adds the notes
// on labels that are never referenced. When memory runs out in the collector, the `headroom`
// that the compile runs through (if any) is given back, and the compiler takes no more.
class FindingCollector final : public CompileObserver {
 public:
  explicit FindingCollector(bool reportAll, toolkit::CompileHeadroom* headroom = nullptr);

  // Notes the includes and copies that `base` resolves to another file than the source's
  // folder would; set before the compilation.
  void lookFromBase(IncludeBase base) { base_ = std::move(base); }

  void passStarted(int pass, int passes) override;
  void unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                         std::string_view text) override;
  void fileNotOpened(const SourcePosition& at, std::string_view name, OpenProblem problem) override;
  void fileOpened(const SourcePosition& at, std::string_view name, const FileIdentity& identity,
                  OpenedAs as) override;
  void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                    bool fits) override;
  void labelReferenced(const SourcePosition& at, std::string_view name) override;
  void labelMemoryExhausted(const SourcePosition& at) override;

  // Adds the label findings that need the whole source, and sorts the findings by file and
  // position. Nothing more is collected after it.
  const std::vector<Finding>& finish();

  const BlockList<Place>& places() const { return places_; }
  std::string_view fileName(uint32_t file) const { return *fileNames_[file]; }
  // The finding's text as the report shows it (without the place and the times).
  std::string textOf(const Finding& finding) const;
  // The same with the times its place met it, when that is more than once.
  std::string textWithTimes(const Finding& finding) const;
  // The label a finding on a label concerns; empty for the others.
  std::string_view labelOf(const Finding& finding) const;
  // The name by which irtc, run in the base, reads the file that a kOtherFile finding found only
  // beside the source; empty when there is none.
  std::string_view nameFromBase(const Finding& finding) const;

 private:
  // What happened at a place besides where: the kind of event and what it concerns (a label,
  // or nothing).
  struct PlaceKey {
    uint32_t subject;
    uint8_t event;
  };
  // File names are looked up as the compiler gives them, without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  // Runs `step`, the recording of one event; memory refused in it ends the following of labels.
  template <typename Step>
  void record(const SourcePosition& at, Step step);
  // Labels are no longer followed from `at` on, which gets the error.
  void dropLabels(const SourcePosition& at);
  void noteLabelMemory(const SourcePosition& at);
  uint32_t fileIndex(std::string_view name);
  uint32_t labelIndex(std::string_view name, uint32_t hash);
  // A label event of the first pass, which waits in a batch: the labels of a batch are looked
  // up together, so that the loads of their slots and records overlap.
  void wait(const SourcePosition& at, std::string_view name, bool definition, uint64_t position,
            bool fits);
  // Takes the events that wait, in order. Every other event takes them first.
  void takeBatch();
  std::string_view lastBatchFile() const;
  void define(const SourcePosition& at, std::string_view name, uint32_t hash, uint64_t position,
              bool fits);
  void reference(const SourcePosition& at, std::string_view name, uint32_t hash);
  // Whether the label's name is one edit from a keyword: worked out once a label.
  bool nearKeywordLabel(uint32_t label);
  // The place of an event, counted once more; `isNew` tells whether it was first met now.
  uint32_t meet(const SourcePosition& at, uint8_t event, uint32_t subject, bool* isNew);
  // A place not met before, with what happened there.
  uint32_t newPlace(const Place& place, PlaceKey key);
  uint32_t findPlace(uint32_t hash, uint64_t offset, uint32_t file, PlaceKey key) const;
  // The place of a reference to a label not defined, met once more and put on its list when new.
  uint32_t addPending(const SourcePosition& at, uint8_t event, uint32_t label);
  // The first definition of a label keeps its place in a few bytes until a finding needs it.
  void keepDefinition(uint32_t label, uint32_t file, const SourcePosition& at);
  Place keptDefinition(uint32_t label) const;
  // The place of the label's first definition, made a place when it was only kept.
  uint32_t definitionPlace(uint32_t label);
  bool has(uint32_t place, FindingKind kind) const;
  // Adds a finding of `kind` at `place` unless that place already has one.
  Finding* addOnce(uint32_t place, FindingKind kind, Severity severity, uint32_t label);
  // The same for a finding that keeps its text.
  void addWithText(uint32_t place, FindingKind kind, Severity severity, std::string text);
  // The note on an include or copy file that the source's folder has another file for.
  void compareWithSourceFolder(const SourcePosition& at, std::string_view name);
  // The label findings that need the whole source.
  void addWholeSourceFindings();

  struct LabelEvent {
    uint64_t offset;
    uint64_t line;
    uint64_t column;
    uint64_t position;
    uint32_t hash;
    uint32_t nameAt;  // in batchNames_
    uint32_t nameLength;
    uint32_t file;  // in batchFileStarts_
    bool definition;
    bool fits;
  };
  static constexpr size_t kBatch = 32;
  static constexpr size_t kBatchNames = kBatch * 256;

  bool reportAll_;
  toolkit::CompileHeadroom* headroom_;
  bool listening_ = false;    // definitions, tokens, files: the first pass
  bool referencing_ = false;  // references: the pass that knows every definition
  bool memoryReported_ = false;
  bool finished_ = false;
  bool labelsDropped_ = false;  // memory ran out: labels are no longer followed
  bool labelsComplete_ = true;  // every definition and reference was met before that
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> files_;
  std::vector<const std::string*> fileNames_;
  std::string lastFileName_;  // the file of the last event, most often that of the next
  uint32_t lastFile_ = kNone;
  LabelTable labels_;
  // The labels never defined, while the second pass looks for their references.
  LabelSubset undefined_;
  bool lookEveryLabelUp_ = false;  // there was no memory to list them
  // The first place of each label's references while it is not defined.
  std::unordered_map<uint32_t, uint32_t> firstPending_;
  // The kept first definitions, one after another in blocks.
  std::vector<std::unique_ptr<uint8_t[]>> kept_;
  size_t keptUsed_;
  BlockList<Place> places_;
  std::vector<PlaceKey> placeKeys_;
  NumberSlots placeSlots_;
  // The kinds of finding each place has, as bits, so that each is added once.
  std::vector<uint16_t> kindsAt_;
  std::vector<Finding> findings_;
  std::vector<std::string> texts_;
  std::vector<LabelEvent> batch_;
  std::string batchNames_;
  std::string batchFiles_;  // the files of the batch's events, one after another
  std::vector<size_t> batchFileStarts_;
  IncludeBase base_;
  // The note for each name compared with the source's folder: its text and the name that reads
  // the file beside the source, each in texts_ or kNone.
  struct BaseNote {
    uint32_t text = kNone;
    uint32_t nameFromBase = kNone;
  };
  std::unordered_map<std::string, BaseNote> baseNotes_;
};

// A name or a word as a finding's text quotes it: between single quotes, shown safely.
std::string quoted(std::string_view name);

// Why a token is unrecognised, as a finding on it says.
std::string_view tokenProblemText(TokenProblem problem);

// A hash of three words, for keys that tell the events of a place apart.
size_t hashWords(uint64_t first, uint64_t second, uint64_t third);

// The keyword one edit away from `word` (a letter changed, added or dropped), or empty.
std::string_view nearKeyword(std::string_view word);

}  // namespace irtl::checker
