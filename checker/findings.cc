#include "checker/findings.h"

#include <algorithm>
#include <new>
#include <utility>

#include "checker/source_folder.h"
#include "language/keyword_table.h"
#include "toolkit/compile_headroom.h"
#include "toolkit/shown_text.h"

namespace irtl::checker {

namespace {

// The events a place is counted by. References are counted apart in the pass that reports
// them, so that a place is never counted twice for one compilation.
enum Event : uint8_t {
  kTokenEvent,
  kOpenEvent,
  kDefinition,
  kReference,
  kLateReference,
  kBaseEvent,  // an include or copy compared with the source's folder
};

bool withinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);  // one byte changed
  return a.substr(i) == b.substr(i + 1);                                // one byte added
}

std::string quoted(std::string_view name) {
  return "'" + toolkit::shownText(name) + "'";
}

}  // namespace

std::string_view tokenProblemText(TokenProblem problem) {
  switch (problem) {
    case TokenProblem::kKeywordNotFirst:
      return "only the first word of a token may be a keyword";
    case TokenProblem::kColourMisplaced:
      return "a colour stands first, or third after a first colour";
    case TokenProblem::kOnMisplaced:
      return "\"on\" stands only second, after a colour";
    case TokenProblem::kOnWithoutBackground:
      return "\"on\" without a background colour after it";
    case TokenProblem::kCutShort:
      return "the file ends inside the token";
    case TokenProblem::kOverLong:
      return "the token is longer than 255 bytes";
    default:
      return "the token means nothing";
  }
}

namespace {

std::string openProblemText(std::string_view name, OpenProblem problem) {
  std::string text = "cannot open " + quoted(name);
  switch (problem) {
    case OpenProblem::kTooDeep:
      text += ": more than 32 include and copy files are open at once";
      break;
    case OpenProblem::kAlreadyOpen:
      text += ": it is already open, in the chain of includes that leads here";
      break;
    case OpenProblem::kTooMany:
      text += ": the pass has tried to open 65536 include and copy files already";
      break;
    default:
      text = "cannot open include or copy file " + quoted(name);
      break;
  }
  return text;
}

// Makes room for one more item and keeps a spare one after it: an allocation that fails does
// so here, before anything is changed, and the spare takes the error on memory without asking
// for more.
template <typename Item>
void makeRoom(std::vector<Item>& items) {
  if (items.capacity() - items.size() < 2) items.reserve(2 * items.capacity() + 16);
}

constexpr uint16_t bitOf(FindingKind kind) {
  return static_cast<uint16_t>(1u << static_cast<unsigned>(kind));
}

}  // namespace

std::string_view nearKeyword(std::string_view word) {
  if (word.size() < 3) return {};
  for (const Keyword& keyword : keywordTable()) {
    std::string_view name(keyword.name, keyword.length);
    if (name.size() >= 3 && withinOneEdit(word, name)) return name;
  }
  return {};
}

size_t hashWords(uint64_t first, uint64_t second, uint64_t third) {
  uint64_t h = first * 0x9E3779B97F4A7C15ull;
  h ^= second + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= third + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

size_t FindingCollector::EventKeyHash::operator()(const EventKey& key) const {
  return hashWords(key.offset, uint64_t{key.file} << 32 | key.subject, key.event);
}

FindingCollector::FindingCollector(bool reportAll, toolkit::CompileHeadroom* headroom)
    : reportAll_(reportAll), headroom_(headroom) {
  makeRoom(places_);
  makeRoom(kindsAt_);
  makeRoom(findings_);
}

template <typename Step>
void FindingCollector::record(const SourcePosition& at, Step step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    // Memory ran short here: the compiler must not take what the report needs, and the labels,
    // which take the most, are followed no longer.
    if (headroom_ != nullptr) headroom_->giveBack();
    dropLabels(at);
  }
}

void FindingCollector::dropLabels(const SourcePosition& at) {
  labelsDropped_ = true;
  if (listening_) labelsComplete_ = false;
  noteLabelMemory(at);
}

// The error goes into the spare entries, so that it is kept however short memory is; only a
// file not met before needs memory for its name.
void FindingCollector::noteLabelMemory(const SourcePosition& at) {
  if (memoryReported_) return;
  auto known = files_.find(at.file);
  uint32_t file = 0;
  if (known != files_.end()) {
    file = known->second;
  } else {
    try {
      file = fileIndex(at.file);
    } catch (const std::bad_alloc&) {
      return;  // the next place memory is refused at tries again
    }
  }
  memoryReported_ = true;
  auto place = static_cast<uint32_t>(places_.size());
  places_.push_back(Place{file, kNone, at.offset, at.line, at.column, 1});
  kindsAt_.push_back(bitOf(FindingKind::kLabelMemory));
  Finding finding;
  finding.kind = FindingKind::kLabelMemory;
  finding.severity = Severity::kError;
  finding.place = place;
  finding.sequence = static_cast<uint32_t>(findings_.size());
  findings_.push_back(finding);
}

void FindingCollector::passStarted(int pass, int passes) {
  bool singlePass = passes == 1;
  listening_ = pass == 1;
  // With two passes every definition is known when the second starts: only then do the
  // references tell which labels are never defined, and nothing need be kept for the others.
  referencing_ = singlePass || pass == 2;
}

// Each of these changes nothing when an allocation in it fails: the room is made first, and a
// map takes a new entry whole or not at all.
uint32_t FindingCollector::fileIndex(std::string_view name) {
  auto known = files_.find(name);
  if (known != files_.end()) return known->second;
  makeRoom(fileNames_);
  auto entry = files_.emplace(std::string(name), static_cast<uint32_t>(files_.size())).first;
  fileNames_.push_back(&entry->first);
  return entry->second;
}

uint32_t FindingCollector::labelIndex(std::string_view name) {
  makeRoom(labelNames_);
  makeRoom(labels_);
  auto [entry, added] =
      labelIds_.try_emplace(std::string(name), static_cast<uint32_t>(labels_.size()));
  if (added) {
    labelNames_.push_back(&entry->first);
    labels_.emplace_back();
  }
  return entry->second;
}

uint32_t FindingCollector::meet(const SourcePosition& at, uint8_t event, uint32_t subject,
                                bool* isNew) {
  uint32_t file = fileIndex(at.file);
  makeRoom(places_);
  makeRoom(kindsAt_);
  auto [entry, added] = events_.try_emplace(EventKey{at.offset, file, subject, event},
                                            static_cast<uint32_t>(places_.size()));
  if (added) {
    places_.push_back(Place{file, kNone, at.offset, at.line, at.column, 0});
    kindsAt_.push_back(0);
  }
  ++places_[entry->second].times;
  if (isNew != nullptr) *isNew = added;
  return entry->second;
}

bool FindingCollector::has(uint32_t place, FindingKind kind) const {
  return (kindsAt_[place] & bitOf(kind)) != 0;
}

Finding* FindingCollector::addOnce(uint32_t place, FindingKind kind, Severity severity,
                                   uint32_t label) {
  if (has(place, kind)) return nullptr;
  makeRoom(findings_);
  kindsAt_[place] |= bitOf(kind);
  Finding finding;
  finding.kind = kind;
  finding.severity = severity;
  finding.place = place;
  finding.label = label;
  finding.sequence = static_cast<uint32_t>(findings_.size());
  findings_.push_back(finding);
  return &findings_.back();
}

void FindingCollector::addWithText(uint32_t place, FindingKind kind, Severity severity,
                                   std::string text) {
  makeRoom(texts_);
  Finding* finding = addOnce(place, kind, severity, 0);
  if (finding == nullptr) return;
  finding->text = static_cast<uint32_t>(texts_.size());
  texts_.push_back(std::move(text));
}

void FindingCollector::unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                                         std::string_view text) {
  if (!listening_) return;
  record(at, [&] {
    uint32_t place = meet(at, kTokenEvent, 0, nullptr);
    if (has(place, FindingKind::kToken)) return;
    std::string shown = toolkit::shownText(text.substr(0, 60));
    if (text.size() > 60) shown += "...";
    addWithText(
        place, FindingKind::kToken, Severity::kWarning,
        "unrecognised token [" + shown + " (" + std::string(tokenProblemText(problem)) + ")");
  });
}

void FindingCollector::fileNotOpened(const SourcePosition& at, std::string_view name,
                                     OpenProblem problem) {
  if (!listening_) return;
  record(at, [&] {
    uint32_t place = meet(at, kOpenEvent, 0, nullptr);
    if (!has(place, FindingKind::kNotOpened)) {
      addWithText(place, FindingKind::kNotOpened, Severity::kWarning,
                  openProblemText(name, problem));
    }
    // A file the compile opened was compared when it was opened; one it did not try to open
    // (too many open, or opened) is no file of the source's.
    if (problem == OpenProblem::kCannotOpen) compareWithSourceFolder(at, name);
  });
}

void FindingCollector::fileOpened(const SourcePosition& at, std::string_view name,
                                  const FileIdentity&, OpenedAs as) {
  if (!listening_ || as == OpenedAs::kSource) return;
  record(at, [&] { compareWithSourceFolder(at, name); });
}

// The comparison is made once for each name, and its note given at every place that names it.
void FindingCollector::compareWithSourceFolder(const SourcePosition& at, std::string_view name) {
  if (base_.platform == nullptr) return;
  auto [entry, added] = baseNotes_.try_emplace(std::string(name));
  BaseNote& known = entry->second;
  if (added) {
    SourceFolderNote note = noteOnSourceFolder(base_, name);
    if (!note.text.empty()) {
      makeRoom(texts_);
      known.text = static_cast<uint32_t>(texts_.size());
      texts_.push_back(std::move(note.text));
    }
    if (!note.nameFromBase.empty()) {
      makeRoom(texts_);
      known.nameFromBase = static_cast<uint32_t>(texts_.size());
      texts_.push_back(std::move(note.nameFromBase));
    }
  }
  if (known.text == kNone) return;
  uint32_t place = meet(at, kBaseEvent, 0, nullptr);
  Finding* finding = addOnce(place, FindingKind::kOtherFile, Severity::kNote, 0);
  if (finding == nullptr) return;
  finding->text = known.text;
  finding->nameFromBase = known.nameFromBase;
}

void FindingCollector::labelDefined(const SourcePosition& at, std::string_view name,
                                    uint64_t position, bool fits) {
  if (!listening_ || labelsDropped_) return;
  record(at, [&] {
    uint32_t id = labelIndex(name);
    uint32_t place = meet(at, kDefinition, id, nullptr);
    if (!nearKeyword(name).empty()) addOnce(place, FindingKind::kNearKeyword, Severity::kNote, id);
    Label& label = labels_[id];
    if (label.defined) {
      addOnce(place, FindingKind::kDefinedAgain, Severity::kWarning, id);
      return;
    }
    label.defined = true;
    label.definition = place;
    label.firstPending = kNone;  // a single pass: references before are no longer of interest
    if (!fits) {
      Finding* finding = addOnce(place, FindingKind::kBeyondReach, Severity::kWarning, id);
      if (finding != nullptr) finding->value = position;
    }
  });
}

void FindingCollector::labelReferenced(const SourcePosition& at, std::string_view name) {
  if ((!listening_ && !referencing_) || labelsDropped_) return;
  record(at, [&] {
    uint32_t id = labelIndex(name);
    if (listening_) labels_[id].referenced = true;
    bool noted = listening_ && !nearKeyword(name).empty();
    bool pending = referencing_ && !labels_[id].defined;
    if (!noted && !pending) return;
    // A reference met in the first pass and again in the second is one compilation of the
    // place: the second pass counts its places apart.
    bool isNew = false;
    uint32_t place = meet(at, listening_ ? kReference : kLateReference, id, &isNew);
    if (noted) addOnce(place, FindingKind::kNearKeyword, Severity::kNote, id);
    if (pending && isNew) {
      places_[place].nextPending = labels_[id].firstPending;
      labels_[id].firstPending = place;
    }
  });
}

void FindingCollector::labelMemoryExhausted(const SourcePosition& at) {
  dropLabels(at);
}

void FindingCollector::addWholeSourceFindings() {
  // Which labels are never defined or never referenced is known only when all were followed.
  if (!labelsComplete_) return;
  uint32_t place = kNone;
  try {
    for (uint32_t id = 0; id < labels_.size(); ++id) {
      Label& label = labels_[id];
      if (!label.defined) {
        for (place = label.firstPending; place != kNone; place = places_[place].nextPending) {
          addOnce(place, FindingKind::kNeverDefined, Severity::kWarning, id);
        }
      } else if (!label.referenced && reportAll_) {
        place = label.definition;
        addOnce(place, FindingKind::kNeverReferenced, Severity::kNote, id);
      }
    }
  } catch (const std::bad_alloc&) {
    // The findings that could not be added are told by the error, at the first of them.
    const Place& at = places_[place];
    noteLabelMemory(SourcePosition{fileName(at.file), at.offset, at.line, at.column});
  }
}

const std::vector<Finding>& FindingCollector::finish() {
  addWholeSourceFindings();
  std::sort(findings_.begin(), findings_.end(), [this](const Finding& a, const Finding& b) {
    const Place& p = places_[a.place];
    const Place& q = places_[b.place];
    if (p.file != q.file) return p.file < q.file;
    if (p.offset != q.offset) return p.offset < q.offset;
    return a.sequence < b.sequence;
  });
  return findings_;
}

std::string FindingCollector::textWithTimes(const Finding& finding) const {
  std::string text = textOf(finding);
  uint64_t times = places_[finding.place].times;
  if (times > 1) text.append(" (compiled ").append(std::to_string(times)).append(" times)");
  return text;
}

std::string_view FindingCollector::labelOf(const Finding& finding) const {
  switch (finding.kind) {
    case FindingKind::kToken:
    case FindingKind::kNotOpened:
    case FindingKind::kLabelMemory:
    case FindingKind::kOtherFile:
      return {};
    default:
      return finding.label < labelNames_.size() ? std::string_view(*labelNames_[finding.label])
                                                : std::string_view();
  }
}

std::string_view FindingCollector::nameFromBase(const Finding& finding) const {
  if (finding.kind != FindingKind::kOtherFile || finding.nameFromBase == kNone) return {};
  return texts_[finding.nameFromBase];
}

std::string FindingCollector::textOf(const Finding& finding) const {
  std::string_view name;
  if (finding.label < labelNames_.size()) name = *labelNames_[finding.label];
  switch (finding.kind) {
    case FindingKind::kToken:
    case FindingKind::kNotOpened:
    case FindingKind::kOtherFile:
      return texts_[finding.text];
    case FindingKind::kNearKeyword:
      return quoted(name) + " is no keyword and becomes a label; did you mean " +
             quoted(nearKeyword(name)) + "?";
    case FindingKind::kDefinedAgain: {
      const Place& first = places_[labels_[finding.label].definition];
      return "label " + quoted(name) + " is defined again; the first definition at line " +
             std::to_string(first.line) + " of " + toolkit::shownName(fileName(first.file)) +
             " wins";
    }
    case FindingKind::kBeyondReach:
      return "label " + quoted(name) + " is defined at position " + std::to_string(finding.value) +
             ", which five digits cannot hold: its references write ?????";
    case FindingKind::kNeverDefined:
      return "reference to label " + quoted(name) + ", which is never defined: it writes ?????";
    case FindingKind::kNeverReferenced:
      return "label " + quoted(name) + " is defined but never referenced";
    case FindingKind::kLabelMemory:
      return "not enough memory to process all labels";
  }
  return {};
}

}  // namespace irtl::checker
