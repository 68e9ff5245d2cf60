#include "lsp/analysis.h"

#include <new>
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
    if (added) analysis_.files.emplace_back(name);
    return entry->second;
  }

  bool needsTokens() const override { return true; }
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
  void fileOpened(const SourcePosition& at, std::string_view name, const FileIdentity& identity,
                  OpenedAs as) override {
    findings_.fileOpened(at, name, identity, as);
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
  void finish() { tokens_.finish(); }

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
    auto& label = *analysis_.labels.try_emplace(std::string(name)).first;
    tokens_.labelMet(label);
    return label.second;
  }
  CompilePlace placeOf(const SourcePosition& at) {
    return CompilePlace{fileIndex(at.file), at.offset, at.line, at.column};
  }
  // A place of a file included many times is kept once.
  bool firstMeeting(const LabelFacts& facts, const CompilePlace& place, bool definition) {
    return meetings_.insert(Meeting{&facts, place.offset, place.file, definition}).second;
  }

  Analysis& analysis_;
  checker::FindingCollector& findings_;
  std::unordered_map<std::string, uint32_t> fileIds_;
  std::unordered_set<Meeting, MeetingHash> meetings_;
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
  for (const checker::Finding& finding : collector.finish()) {
    const checker::Place& at = collector.places()[finding.place];
    Finding& found = analysis.findings.emplace_back();
    found.place = CompilePlace{recorder.fileIndex(collector.fileName(at.file)), at.offset, at.line,
                               at.column};
    found.kind = finding.kind;
    found.severity = finding.severity;
    found.message = collector.textWithTimes(finding);
    found.label = collector.labelOf(finding);
    found.role = roleOf(finding.kind);
    found.nameFromBase = collector.nameFromBase(finding);
  }
  addFindingFixes(analysis, source.bytes);
  return analysis;
}

}  // namespace irtl::lsp
