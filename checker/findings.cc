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

}  // namespace

std::string quoted(std::string_view name) {
  return "'" + toolkit::shownText(name) + "'";
}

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

// What the collector keeps of a label, in its record's flags.
enum LabelFlag : uint8_t {
  kDefined = 1,
  kReferenced = 2,
  kNearChecked = 4,  // whether its name is near a keyword has been worked out
  kNearAKeyword = 8,
  // The first definition has a place of its own; until then the record's `definition` tells
  // where it is kept.
  kDefinitionPlaced = 16,
};

// The place of a memory error, which no event meets again.
constexpr uint8_t kNoEvent = 0xFF;

// A kept definition: its file, offset, line and column, 7 bits a byte, the lowest first.
constexpr size_t kKeptBlock = 65536;
constexpr size_t kLongestKept = 5 + 3 * 10;

uint8_t* putNumber(uint8_t* to, uint64_t value) {
  while (value >= 0x80) {
    *to++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *to++ = static_cast<uint8_t>(value);
  return to;
}

uint64_t takeNumber(const uint8_t*& from) {
  uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    uint8_t next = *from++;
    value |= static_cast<uint64_t>(next & 0x7F) << shift;
    if ((next & 0x80) == 0) return value;
  }
}

}  // namespace

size_t hashWords(uint64_t first, uint64_t second, uint64_t third) {
  uint64_t h = first * 0x9E3779B97F4A7C15ull;
  h ^= second + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= third + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

FindingCollector::FindingCollector(bool reportAll, toolkit::CompileHeadroom* headroom)
    : reportAll_(reportAll), headroom_(headroom), keptUsed_(kKeptBlock) {
  places_.makeRoom(2);
  makeRoom(placeKeys_);
  makeRoom(kindsAt_);
  makeRoom(findings_);
  batch_.reserve(kBatch);
  batchNames_.reserve(kBatchNames);
  batchFiles_.reserve(kBatchNames);
  batchFileStarts_.reserve(kBatch);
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
  placeKeys_.push_back(PlaceKey{0, kNoEvent});
  kindsAt_.push_back(bitOf(FindingKind::kLabelMemory));
  Finding finding;
  finding.kind = FindingKind::kLabelMemory;
  finding.severity = Severity::kError;
  finding.place = place;
  finding.sequence = static_cast<uint32_t>(findings_.size());
  findings_.push_back(finding);
}

void FindingCollector::passStarted(int pass, int passes) {
  takeBatch();
  bool singlePass = passes == 1;
  listening_ = pass == 1;
  // With two passes every definition is known when the second starts: only then do the
  // references tell which labels are never defined, and nothing need be kept for the others.
  referencing_ = singlePass || pass == 2;
  if (pass != 2 || labelsDropped_) return;
  // The second pass meets the labels the first met: it looks only for those never defined, or
  // (when there is no memory to list them) for every label.
  try {
    for (uint32_t label = 0; label < labels_.size(); ++label) {
      if ((labels_[label].flags & kDefined) == 0) undefined_.add(labels_, label);
    }
  } catch (const std::bad_alloc&) {
    undefined_.clear();
    lookEveryLabelUp_ = true;
  }
}

// Each of these changes nothing when an allocation in it fails: the room is made first, and a
// table takes a new entry whole or not at all.
uint32_t FindingCollector::fileIndex(std::string_view name) {
  if (lastFile_ != kNone && name == lastFileName_) return lastFile_;
  auto known = files_.find(name);
  uint32_t file;
  if (known != files_.end()) {
    file = known->second;
  } else {
    makeRoom(fileNames_);
    auto entry = files_.emplace(std::string(name), static_cast<uint32_t>(files_.size())).first;
    fileNames_.push_back(&entry->first);
    file = entry->second;
  }
  lastFile_ = kNone;
  lastFileName_ = name;
  lastFile_ = file;
  return file;
}

uint32_t FindingCollector::labelIndex(std::string_view name, uint32_t hash) {
  uint32_t label = labels_.find(name, hash);
  return label != LabelTable::kNotFound ? label : labels_.add(name, hash);
}

bool FindingCollector::nearKeywordLabel(uint32_t label) {
  LabelRecord& record = labels_[label];
  if ((record.flags & kNearChecked) == 0) {
    record.flags |= kNearChecked;
    if (!nearKeyword(labels_.nameOf(record)).empty()) record.flags |= kNearAKeyword;
  }
  return (record.flags & kNearAKeyword) != 0;
}

uint32_t FindingCollector::findPlace(uint32_t hash, uint64_t offset, uint32_t file,
                                     PlaceKey key) const {
  return placeSlots_.find(hash, [&](uint32_t place) {
    const Place& at = places_[place];
    const PlaceKey& other = placeKeys_[place];
    return at.offset == offset && at.file == file && other.subject == key.subject &&
           other.event == key.event;
  });
}

uint32_t FindingCollector::newPlace(const Place& place, PlaceKey key) {
  places_.makeRoom(2);
  makeRoom(placeKeys_);
  makeRoom(kindsAt_);
  auto count = static_cast<uint32_t>(places_.size());
  placeSlots_.reserve(size_t{count} + 1, count, [this](uint32_t other) {
    const PlaceKey& otherKey = placeKeys_[other];
    return static_cast<uint32_t>(hashWords(places_[other].offset,
                                           uint64_t{places_[other].file} << 32 | otherKey.subject,
                                           otherKey.event));
  });
  places_.push_back(place);
  placeKeys_.push_back(key);
  kindsAt_.push_back(0);
  placeSlots_.add(static_cast<uint32_t>(
                      hashWords(place.offset, uint64_t{place.file} << 32 | key.subject, key.event)),
                  count);
  return count;
}

uint32_t FindingCollector::meet(const SourcePosition& at, uint8_t event, uint32_t subject,
                                bool* isNew) {
  uint32_t file = fileIndex(at.file);
  PlaceKey key{subject, event};
  auto hash = static_cast<uint32_t>(hashWords(at.offset, uint64_t{file} << 32 | subject, event));
  uint32_t place = findPlace(hash, at.offset, file, key);
  bool added = place == NumberSlots::kNotFound;
  if (added) place = newPlace(Place{file, kNone, at.offset, at.line, at.column, 0}, key);
  ++places_[place].times;
  if (isNew != nullptr) *isNew = added;
  return place;
}

void FindingCollector::keepDefinition(uint32_t label, uint32_t file, const SourcePosition& at) {
  if (kKeptBlock - keptUsed_ < kLongestKept) {
    if (kept_.size() == kKeptBlock) throw std::bad_alloc();  // no more can be told apart
    makeRoom(kept_);
    kept_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kKeptBlock));
    keptUsed_ = 0;
  }
  uint8_t* start = kept_.back().get() + keptUsed_;
  uint8_t* end =
      putNumber(putNumber(putNumber(putNumber(start, file), at.offset), at.line), at.column);
  labels_[label].definition = static_cast<uint32_t>((kept_.size() - 1) << 16 | keptUsed_);
  keptUsed_ += static_cast<size_t>(end - start);
}

Place FindingCollector::keptDefinition(uint32_t label) const {
  uint32_t at = labels_[label].definition;
  const uint8_t* from = kept_[at >> 16].get() + (at & 0xFFFF);
  Place place;
  place.file = static_cast<uint32_t>(takeNumber(from));
  place.offset = takeNumber(from);
  place.line = takeNumber(from);
  place.column = takeNumber(from);
  place.times = 1;
  return place;
}

uint32_t FindingCollector::definitionPlace(uint32_t label) {
  LabelRecord& record = labels_[label];
  if ((record.flags & kDefinitionPlaced) != 0) return record.definition;
  uint32_t place = newPlace(keptDefinition(label), PlaceKey{label, kDefinition});
  record.definition = place;
  record.flags |= kDefinitionPlaced;
  return place;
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
  takeBatch();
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
  takeBatch();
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
  takeBatch();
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
  wait(at, name, true, position, fits);
}

void FindingCollector::labelReferenced(const SourcePosition& at, std::string_view name) {
  if ((!listening_ && !referencing_) || labelsDropped_) return;
  if (listening_) return wait(at, name, false, 0, true);
  // The second pass: only the references of labels never defined are of interest.
  record(at, [&] {
    uint32_t id = LabelTable::kNotFound;
    if (lookEveryLabelUp_) {
      id = labels_.find(name, hashLabelName(name));
      if (id != LabelTable::kNotFound && (labels_[id].flags & kDefined) != 0) return;
    } else if (!undefined_.empty()) {
      id = undefined_.find(labels_, name, hashLabelName(name));
    }
    if (id != LabelTable::kNotFound) addPending(at, kLateReference, id);
  });
}

void FindingCollector::wait(const SourcePosition& at, std::string_view name, bool definition,
                            uint64_t position, bool fits) {
  // Nothing here asks for memory: what does not fit is taken at once.
  if (batch_.size() == kBatch || batchNames_.capacity() - batchNames_.size() < name.size() ||
      (at.file != lastBatchFile() &&
       batchFiles_.capacity() - batchFiles_.size() < at.file.size())) {
    takeBatch();
  }
  if (batchNames_.capacity() - batchNames_.size() < name.size() ||
      (at.file != lastBatchFile() &&
       batchFiles_.capacity() - batchFiles_.size() < at.file.size())) {
    uint32_t hash = hashLabelName(name);
    return record(at, [&] {
      definition ? define(at, name, hash, position, fits) : reference(at, name, hash);
    });
  }
  if (batchFileStarts_.empty() || at.file != lastBatchFile()) {
    batchFileStarts_.push_back(batchFiles_.size());
    batchFiles_.append(at.file);
  }
  LabelEvent event;
  event.offset = at.offset;
  event.line = at.line;
  event.column = at.column;
  event.position = position;
  event.hash = hashLabelName(name);
  // The slot's load starts now, the batch's events later: it has come by then.
  labels_.prefetchSlot(event.hash);
  event.nameAt = static_cast<uint32_t>(batchNames_.size());
  event.nameLength = static_cast<uint32_t>(name.size());
  event.file = static_cast<uint32_t>(batchFileStarts_.size() - 1);
  event.definition = definition;
  event.fits = fits;
  batchNames_.append(name);
  batch_.push_back(event);
}

std::string_view FindingCollector::lastBatchFile() const {
  if (batchFileStarts_.empty()) return {};
  return std::string_view(batchFiles_).substr(batchFileStarts_.back());
}

void FindingCollector::takeBatch() {
  // The loads of the records the batch's slots point at are started together, and then each
  // event is taken in its turn, as if it had been taken when it came.
  for (const LabelEvent& event : batch_) labels_.prefetchRecord(event.hash);
  std::string_view files = batchFiles_;
  for (const LabelEvent& event : batch_) {
    if (labelsDropped_) break;
    size_t fileStart = batchFileStarts_[event.file];
    size_t fileEnd =
        event.file + 1 < batchFileStarts_.size() ? batchFileStarts_[event.file + 1] : files.size();
    SourcePosition at{files.substr(fileStart, fileEnd - fileStart), event.offset, event.line,
                      event.column};
    std::string_view name = std::string_view(batchNames_).substr(event.nameAt, event.nameLength);
    record(at, [&] {
      if (event.definition) {
        define(at, name, event.hash, event.position, event.fits);
      } else {
        reference(at, name, event.hash);
      }
    });
  }
  batch_.clear();
  batchNames_.clear();
  batchFiles_.clear();
  batchFileStarts_.clear();
}

void FindingCollector::define(const SourcePosition& at, std::string_view name, uint32_t hash,
                              uint64_t position, bool fits) {
  uint32_t id = labelIndex(name, hash);
  bool near = nearKeywordLabel(id);
  LabelRecord& label = labels_[id];
  if ((label.flags & kDefined) == 0) {
    // Most first definitions have no finding: their place is kept, and made a place only
    // when a finding comes to need it.
    uint32_t file = fileIndex(at.file);
    keepDefinition(id, file, at);
    label.flags |= kDefined;
    firstPending_.erase(id);  // a single pass: references before are no longer of interest
    if (!near && fits) return;
    uint32_t place = definitionPlace(id);
    if (near) addOnce(place, FindingKind::kNearKeyword, Severity::kNote, id);
    if (!fits) {
      Finding* finding = addOnce(place, FindingKind::kBeyondReach, Severity::kWarning, id);
      if (finding != nullptr) finding->value = position;
    }
    return;
  }
  // Defined before: here again (a file included again, or the same name twice in a token),
  // or elsewhere.
  uint32_t place;
  if ((label.flags & kDefinitionPlaced) == 0) {
    Place first = keptDefinition(id);
    if (first.offset == at.offset && first.file == fileIndex(at.file)) {
      place = definitionPlace(id);
      ++places_[place].times;
    } else {
      place = meet(at, kDefinition, id, nullptr);
    }
  } else {
    place = meet(at, kDefinition, id, nullptr);
  }
  if (near) addOnce(place, FindingKind::kNearKeyword, Severity::kNote, id);
  addOnce(place, FindingKind::kDefinedAgain, Severity::kWarning, id);
}

void FindingCollector::reference(const SourcePosition& at, std::string_view name, uint32_t hash) {
  uint32_t id = labelIndex(name, hash);
  labels_[id].flags |= kReferenced;
  bool noted = nearKeywordLabel(id);
  bool pending = referencing_ && (labels_[id].flags & kDefined) == 0;
  if (pending) {
    uint32_t place = addPending(at, kReference, id);
    if (noted) addOnce(place, FindingKind::kNearKeyword, Severity::kNote, id);
  } else if (noted) {
    addOnce(meet(at, kReference, id, nullptr), FindingKind::kNearKeyword, Severity::kNote, id);
  }
}

uint32_t FindingCollector::addPending(const SourcePosition& at, uint8_t event, uint32_t label) {
  // The list's head is taken first: once the place is added nothing more can fail.
  auto head = firstPending_.try_emplace(label, kNone).first;
  bool isNew = false;
  uint32_t place = meet(at, event, label, &isNew);
  if (isNew) {
    places_[place].nextPending = head->second;
    head->second = place;
  }
  return place;
}

void FindingCollector::labelMemoryExhausted(const SourcePosition& at) {
  takeBatch();
  dropLabels(at);
}

void FindingCollector::addWholeSourceFindings() {
  // Which labels are never defined or never referenced is known only when all were followed.
  if (!labelsComplete_) return;
  uint32_t place = kNone;
  try {
    for (uint32_t id = 0; id < labels_.size(); ++id) {
      uint8_t flags = labels_[id].flags;
      if ((flags & kDefined) == 0) {
        auto pending = firstPending_.find(id);
        if (pending == firstPending_.end()) continue;
        for (place = pending->second; place != kNone; place = places_[place].nextPending) {
          addOnce(place, FindingKind::kNeverDefined, Severity::kWarning, id);
        }
      } else if ((flags & kReferenced) == 0 && reportAll_) {
        place = definitionPlace(id);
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
  if (finished_) return findings_;
  finished_ = true;
  takeBatch();
  addWholeSourceFindings();
  // What told places and labels apart is no longer needed: only what the texts show is kept.
  placeSlots_.clear();
  labels_.forgetLookUps();
  std::vector<PlaceKey>().swap(placeKeys_);
  std::vector<uint16_t>().swap(kindsAt_);
  std::unordered_map<uint32_t, uint32_t>().swap(firstPending_);
  undefined_.clear();
  if (findings_.capacity() - findings_.size() > findings_.size() / 8) {
    std::vector<Finding> exact(findings_.begin(), findings_.end());
    findings_.swap(exact);
  }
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
      return finding.label < labels_.size() ? labels_.nameOf(finding.label) : std::string_view();
  }
}

std::string_view FindingCollector::nameFromBase(const Finding& finding) const {
  if (finding.kind != FindingKind::kOtherFile || finding.nameFromBase == kNone) return {};
  return texts_[finding.nameFromBase];
}

std::string FindingCollector::textOf(const Finding& finding) const {
  std::string_view name;
  if (finding.label < labels_.size()) name = labels_.nameOf(finding.label);
  switch (finding.kind) {
    case FindingKind::kToken:
    case FindingKind::kNotOpened:
    case FindingKind::kOtherFile:
      return texts_[finding.text];
    case FindingKind::kNearKeyword:
      return quoted(name) + " is no keyword and becomes a label; did you mean " +
             quoted(nearKeyword(name)) + "?";
    case FindingKind::kDefinedAgain: {
      Place first = (labels_[finding.label].flags & kDefinitionPlaced) != 0
                        ? places_[labels_[finding.label].definition]
                        : keptDefinition(finding.label);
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
