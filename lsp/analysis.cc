#include "lsp/analysis.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "lsp/finding_fixes.h"
#include "lsp/token_recorder.h"
#include "toolkit/file_names.h"

namespace irtl::lsp {

namespace {

// Listens to the compile for the labels and hands every event on to the checker's collector.
class Recorder final : public CompileObserver {
 public:
  Recorder(Analysis& analysis, checker::FindingCollector& findings)
      : analysis_(analysis), findings_(findings), tokens_(analysis) {}

  uint32_t fileIndex(std::string_view name) {
    auto [entry, added] =
        fileIds_.try_emplace(std::string(name), static_cast<uint32_t>(analysis_.files.size()));
    if (added) {
      analysis_.files.emplace_back(name);
      auto opens = opens_.find(std::string(name));
      readAgain_.push_back(opens != opens_.end() && opens->second == 2);
    }
    return entry->second;
  }

  bool needsTokens() const override { return true; }
  void fileOpened(const SourcePosition& at, std::string_view name, const FileIdentity& identity,
                  OpenedAs as) override {
    findings_.fileOpened(at, name, identity, as);
    if (!listening_ || as != OpenedAs::kInclude) return;
    uint8_t& opens = opens_[std::string(name)];
    if (opens < 2) ++opens;
    if (opens != 2) return;
    auto known = fileIds_.find(std::string(name));
    if (known != fileIds_.end()) readAgain(known->second);
  }
  void passStarted(int pass, int passes) override {
    findings_.passStarted(pass, passes);
    // Every definition and reference is met in the first pass; the second meets them again.
    listening_ = pass == 1;
  }
  void unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                         std::string_view text) override {
    findings_.unrecognisedToken(at, problem, text);
  }
  void fileNotOpened(const SourcePosition& at, std::string_view name,
                     OpenProblem problem) override {
    findings_.fileNotOpened(at, name, problem);
  }
  void labelMemoryExhausted(const SourcePosition& at) override {
    findings_.labelMemoryExhausted(at);
  }
  void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                    bool fits) override {
    findings_.labelDefined(at, name, position, fits);
    if (!listening_) return;
    LabelFacts& facts = labelMet(name);
    CompilePlace place = placeOf(at);
    if (!firstMeeting(facts, place, true)) return;
    facts.definitions.push_back(place);
    if (facts.definitions.size() > 1) return;
    facts.value = position;
    facts.fits = fits;
  }
  void labelReferenced(const SourcePosition& at, std::string_view name) override {
    findings_.labelReferenced(at, name);
    if (!listening_) return;
    LabelFacts& facts = labelMet(name);
    CompilePlace place = placeOf(at);
    if (firstMeeting(facts, place, false)) facts.references.push_back(place);
  }
  void tokenTaken(const TokenEvent& token) override {
    if (!listening_) return;
    // Most tokens stand in the file of the token before.
    if (token.at.file != tokenFileName_) {
      tokenFile_ = fileIndex(token.at.file);
      tokenFileName_ = token.at.file;
    }
    tokens_.tokenTaken(token, tokenFile_);
  }
  void finish() {
    analysis_.labels.finish();
    tokens_.finish();
  }

 private:
  struct Meeting {
    const LabelFacts* label;
    uint64_t offset;
    uint32_t file;
    bool definition;
    bool operator==(const Meeting&) const = default;
  };
  struct MeetingHash {
    size_t operator()(const Meeting& m) const {
      return checker::hashWords(reinterpret_cast<uintptr_t>(m.label), m.offset << 1 | m.definition,
                                m.file);
    }
  };

  // The facts of a label that a word of the token being read names.
  LabelFacts& labelMet(std::string_view name) {
    auto& label = analysis_.labels.entryOf(name);
    tokens_.labelMet(label);
    return label.second;
  }
  CompilePlace placeOf(const SourcePosition& at) {
    return CompilePlace{fileIndex(at.file), at.offset, at.line, at.column};
  }
  // A place of a file included many times is kept once. Within one reading of a file a place
  // is met again only by the next word of its token; the places of a file read again are
  // looked up.
  bool firstMeeting(const LabelFacts& facts, const CompilePlace& place, bool definition) {
    const PlaceList& places = definition ? facts.definitions : facts.references;
    if (!places.empty() && places.back().offset == place.offset &&
        places.back().file == place.file) {
      return false;
    }
    if (!readAgain_[place.file]) return true;
    return meetings_.insert(Meeting{&facts, place.offset, place.file, definition}).second;
  }
  // A file is included a second time: from now on its places are looked up among those it
  // gave.
  void readAgain(uint32_t file) {
    readAgain_[file] = true;
    for (const auto& [name, facts] : analysis_.labels) {
      for (bool definition : {true, false}) {
        for (const CompilePlace& place : definition ? facts.definitions : facts.references) {
          if (place.file == file) meetings_.insert(Meeting{&facts, place.offset, file, definition});
        }
      }
    }
  }

  Analysis& analysis_;
  checker::FindingCollector& findings_;
  std::unordered_map<std::string, uint32_t> fileIds_;
  std::unordered_set<Meeting, MeetingHash> meetings_;
  // How often each file was included, by name (2: more than once), and which files of the
  // analysis are read again.
  std::unordered_map<std::string, uint8_t> opens_;
  std::vector<bool> readAgain_;
  TokenRecorder tokens_;
  std::string tokenFileName_;
  uint32_t tokenFile_ = 0;
  bool listening_ = false;
};

LabelRole roleOf(checker::FindingKind kind) {
  switch (kind) {
    case checker::FindingKind::kNeverDefined:
      return LabelRole::kReference;
    case checker::FindingKind::kDefinedAgain:
    case checker::FindingKind::kBeyondReach:
    case checker::FindingKind::kNeverReferenced:
      return LabelRole::kDefinition;
    default:
      return LabelRole::kAny;
  }
}

}  // namespace

PlaceList& PlaceList::operator=(const PlaceList& other) {
  if (this == &other) return *this;
  first_ = other.first_;
  more_.reset();
  room_ = 0;
  size_ = 0;
  if (other.size_ > 1) {
    more_ = std::make_unique<CompilePlace[]>(other.size_ - 1);
    room_ = other.size_ - 1;
    std::copy(other.more_.get(), other.more_.get() + (other.size_ - 1), more_.get());
  }
  size_ = other.size_;
  return *this;
}

void PlaceList::push_back(const CompilePlace& place) {
  if (size_ == UINT32_MAX) throw std::bad_alloc();  // no more can be counted
  if (size_ == 0) {
    first_ = place;
  } else {
    if (size_ - 1 == room_) {
      uint32_t room = room_ == 0 ? 1 : 2 * room_;
      auto grown = std::make_unique<CompilePlace[]>(room);
      std::copy(more_.get(), more_.get() + room_, grown.get());
      more_ = std::move(grown);
      room_ = room;
    }
    more_[size_ - 1] = place;
  }
  ++size_;
}

namespace {

bool byName(const LabelMap::value_type* a, const LabelMap::value_type* b) {
  return a->first < b->first;
}

}  // namespace

LabelMap::value_type* LabelMap::entryAt(size_t entry) const {
  return reinterpret_cast<value_type*>(blocks_[entry / kPerBlock]->bytes) + entry % kPerBlock;
}

LabelMap::~LabelMap() {
  // Block by block, in the order they were added.
  for (size_t entry = 0; entry < order_.size(); ++entry) entryAt(entry)->~value_type();
}

void LabelMap::swap(LabelMap& other) noexcept {
  blocks_.swap(other.blocks_);
  order_.swap(other.order_);
  std::swap(slots_, other.slots_);
  std::swap(sorted_, other.sorted_);
}

LabelMap& LabelMap::operator=(LabelMap&& other) noexcept {
  LabelMap gone(std::move(*this));
  swap(other);
  return *this;
}

LabelMap& LabelMap::operator=(const LabelMap& other) {
  if (this == &other) return *this;
  LabelMap copy;
  for (const value_type* entry : other.order_) copy.entryOf(entry->first).second = entry->second;
  if (other.sorted_) copy.finish();
  swap(copy);
  return *this;
}

LabelMap::value_type* LabelMap::lookUp(std::string_view name, uint32_t hash) const {
  if (!sorted_) {
    uint32_t found =
        slots_.find(hash, [&](uint32_t entry) { return entryAt(entry)->first == name; });
    return found == checker::NumberSlots::kNotFound ? nullptr : entryAt(found);
  }
  size_t at = sortedIndex(name);
  return at == order_.size() ? nullptr : order_[at];
}

size_t LabelMap::sortedIndex(std::string_view name) const {
  auto at = std::lower_bound(order_.begin(), order_.end(), name,
                             [](const value_type* entry, std::string_view wanted) {
                               return std::string_view(entry->first) < wanted;
                             });
  return at == order_.end() || (*at)->first != name ? order_.size()
                                                    : static_cast<size_t>(at - order_.begin());
}

LabelMap::value_type& LabelMap::entryOf(std::string_view name, bool* added) {
  if (added != nullptr) *added = false;
  uint32_t hash = checker::hashLabelName(name);
  if (value_type* found = lookUp(name, hash)) return *found;
  // Everything that may fail comes first.
  const size_t count = order_.size();
  if (!sorted_) {
    slots_.reserve(count + 1, static_cast<uint32_t>(count), [this](uint32_t entry) {
      return checker::hashLabelName(entryAt(entry)->first);
    });
  }
  if (count % kPerBlock == 0 && blocks_.size() == count / kPerBlock) {
    blocks_.push_back(std::make_unique<Block>());
  }
  if (order_.size() == order_.capacity()) order_.reserve(2 * order_.size() + 16);
  value_type* entry = new (entryAt(count))
      value_type(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple());
  if (sorted_) {
    order_.insert(std::lower_bound(order_.begin(), order_.end(), entry, byName), entry);
  } else {
    order_.push_back(entry);
    slots_.add(hash, static_cast<uint32_t>(count));
  }
  if (added != nullptr) *added = true;
  return *entry;
}

void LabelMap::finish() {
  if (sorted_) return;
  std::sort(order_.begin(), order_.end(), byName);
  order_.shrink_to_fit();
  sorted_ = true;
  slots_.clear();
}

LabelMap::const_iterator LabelMap::find(std::string_view name) const {
  if (!sorted_) {
    // The entries stand in the order of adding, as their slots number them.
    uint32_t found = slots_.find(checker::hashLabelName(name),
                                 [&](uint32_t entry) { return entryAt(entry)->first == name; });
    return found == checker::NumberSlots::kNotFound ? end() : const_iterator(order_.data() + found);
  }
  return const_iterator(order_.data() + sortedIndex(name));
}

const LabelFacts& LabelMap::at(std::string_view name) const {
  auto found = find(name);
  if (found == end()) throw std::out_of_range("no such label");
  return found->second;
}

std::string fiveDigits(uint64_t value) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

CompileResult compileDocument(Platform& platform, const SourceText& source,
                              CompileObserver* observer, DisplaySink* display) {
  CompileRequest request;
  request.source.kind = SourceKind::kHeld;
  request.source.name = source.name;
  request.source.bytes = source.bytes;
  std::string_view path = source.path;
  if (!path.empty()) {
    OpenResult onDisk = platform.openForReading(reinterpret_cast<const uint8_t*>(path.data()),
                                                path.size(), OpenMode::kRegularOnly);
    if (onDisk.ok()) {
      request.source.identified = true;
      request.source.identity = onDisk.identity;
      platform.close(onDisk.handle);
    }
  }
  request.directory = source.directory;
  request.observer = observer;
  request.display = display;
  CompileResult result = compile(platform, request);
  if (result.outcome == CompileOutcome::kOutOfMemory) throw std::bad_alloc();
  return result;
}

Analysis analyse(Platform& platform, const SourceText& source, bool reportAll) {
  Analysis analysis;
  checker::FindingCollector collector(reportAll);
  if (!source.path.empty()) {
    checker::IncludeBase base;
    base.platform = &platform;
    base.base = source.directory;
    base.sourceFolder = toolkit::directoryOf(source.path);
    base.shownBase = source.directory.empty() ? "." : source.directory;
    collector.lookFromBase(std::move(base));
  }
  Recorder recorder(analysis, collector);
  recorder.fileIndex(source.name);
  compileDocument(platform, source, &recorder, nullptr);
  recorder.finish();
  const std::vector<checker::Finding>& findings = collector.finish();
  analysis.findings.reserve(findings.size());
  for (const checker::Finding& finding : findings) {
    const checker::Place& at = collector.places()[finding.place];
    Finding& found = analysis.findings.emplace_back();
    found.place = CompilePlace{recorder.fileIndex(collector.fileName(at.file)), at.offset, at.line,
                               at.column};
    found.kind = finding.kind;
    found.severity = finding.severity;
    found.message = collector.textWithTimes(finding);
    found.message.shrink_to_fit();  // a source may have findings by the hundred thousand
    found.label = collector.labelOf(finding);
    found.role = roleOf(finding.kind);
    found.nameFromBase = collector.nameFromBase(finding);
  }
  addFindingFixes(analysis, source.bytes);
  return analysis;
}

}  // namespace irtl::lsp
