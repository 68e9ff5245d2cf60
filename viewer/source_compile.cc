#include "viewer/source_compile.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "checker/findings.h"
#include "checker/report.h"
#include "compiler/compile.h"
#include "compiler/irtc.h"
#include "toolkit/compile_headroom.h"
#include "toolkit/file_names.h"
#include "toolkit/shown_text.h"

namespace irtl::viewer {

namespace {

// What the labels leave the screen when they run out of memory: some ten thousand rows.
constexpr size_t kScreenHeadroom = size_t{8} << 20;

// What the compile tells: every file it opens or tries to; its warnings, each passed on to the
// standard error stream at once, a line of its own with the bytes taken from the source shown
// escaped, the lack of label memory only once, unless the checker's collector listens (to every
// event) in their place; and the comment tokens at the start of the source, for its SAUCE
// record.
class CompileEvents final : public CompileObserver {
 public:
  CompileEvents(Platform& platform, Compiled& compiled, toolkit::CompileHeadroom& headroom,
                checker::FindingCollector* findings)
      : platform_(platform), compiled_(compiled), headroom_(headroom), findings_(findings) {}

  // The comment tokens at the start of the source are told with their places. Past them the
  // compile runs as for an observer that needs no places, unless the checker's collector
  // listens, which needs the places of every event.
  bool needsTokens() const override { return true; }
  bool stillNeedsTokens(uint64_t position) override {
    return findings_ != nullptr || ansi::atSauceStart(position);
  }
  // The writing pass stores no label that the sizing pass did not, and it is the pass that
  // fills the screen: the memory kept back from the labels is the screen's from now on.
  void passStarted(int pass, int passes) override {
    if (findings_ != nullptr) findings_->passStarted(pass, passes);
    if (pass == 2) headroom_.giveBack();
  }

  void fileOpened(const SourcePosition& at, std::string_view name, const FileIdentity& identity,
                  OpenedAs as) override {
    if (findings_ != nullptr) findings_->fileOpened(at, name, identity, as);
    compiled_.names.emplace(name);
    if (as == OpenedAs::kSource) {
      compiled_.sourceOpened = true;
      compiled_.source = identity;
    }
    compiled_.opened.emplace(identity.device, identity.inode);
  }
  // The names the compile tried to open and could not; those it never tried (too many files
  // open or opened) are not its files.
  void fileNotOpened(const SourcePosition& at, std::string_view name,
                     OpenProblem problem) override {
    if (findings_ != nullptr) findings_->fileNotOpened(at, name, problem);
    if (problem != OpenProblem::kTooDeep && problem != OpenProblem::kTooMany) {
      compiled_.names.emplace(name);
    }
  }

  void unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                         std::string_view text) override {
    if (findings_ != nullptr) findings_->unrecognisedToken(at, problem, text);
  }
  void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                    bool fits) override {
    if (findings_ != nullptr) findings_->labelDefined(at, name, position, fits);
  }
  void labelReferenced(const SourcePosition& at, std::string_view name) override {
    if (findings_ != nullptr) findings_->labelReferenced(at, name);
  }
  void labelMemoryExhausted(const SourcePosition& at) override {
    if (findings_ != nullptr) findings_->labelMemoryExhausted(at);
  }

  void warningWritten(const SourcePosition&, CompileWarning warning,
                      std::string_view line) override {
    if (findings_ != nullptr) return;
    if (warning == CompileWarning::kLabelMemory && std::exchange(labelMemoryShown_, true)) return;
    passOn(line);
  }

  void tokenTaken(const TokenEvent& token) override {
    if (token.taken != TokenTaken::kComment || token.depth != 0) return;
    if (!ansi::atSauceStart(token.position)) return;
    std::string problem;
    switch (ansi::readSauceToken(compiled_.sauce, token.text, token.overLong, problem)) {
      case ansi::SauceToken::kOther:
        return;
      case ansi::SauceToken::kLeft:
        break;
      case ansi::SauceToken::kTaken:
      case ansi::SauceToken::kCut:
        compiled_.sauceChanged = true;
        break;
    }
    if (problem.empty()) return;
    const SourcePosition& at = token.at;
    passOn("irtlview: warning: " + std::string(at.file) + ":" + std::to_string(at.line) + ":" +
           std::to_string(at.column) + ": " + problem);
  }

 private:
  void passOn(std::string_view line) {
    if (compiled_.quiet) return;
    std::string shown = toolkit::shownText(line);
    shown.push_back('\n');
    platform_.write(kStderrHandle, reinterpret_cast<const uint8_t*>(shown.data()), shown.size());
  }

  Platform& platform_;
  Compiled& compiled_;
  toolkit::CompileHeadroom& headroom_;
  checker::FindingCollector* findings_;
  bool labelMemoryShown_ = false;
};

}  // namespace

OpenedOutput openedBy(const Compiled& compiled, const FileIdentity& identity) {
  if (compiled.sourceOpened && compiled.source == identity) return OpenedOutput::kSource;
  return compiled.opened.count({identity.device, identity.inode}) != 0
             ? OpenedOutput::kIncludedOrCopied
             : OpenedOutput::kNone;
}

bool compileSource(Platform& platform, std::string_view name, DisplaySink& sink,
                   Compiled& compiled) {
  if (!fitsCommandTail(name)) return false;
  // The source is named as irtc names its input: "-" is the console, which opens no file.
  CompileRequest request;
  request.source.name = inputWord(name);
  if (!namesConsole(request.source.name)) compiled.names.emplace(request.source.name);
  // The labels must not take the memory the screen needs: when the compiler runs out of label
  // memory it goes on as irtc does, and so must the viewer.
  toolkit::CompileHeadroom headroom(platform, kScreenHeadroom);
  std::optional<checker::FindingCollector> findings;
  if (compiled.checkFindings) {
    findings.emplace(false, &headroom);
    if (!namesConsole(request.source.name)) {
      checker::IncludeBase base;
      base.platform = &platform;
      base.sourceFolder = toolkit::directoryOf(request.source.name);
      base.shownBase = compiled.shownBase;
      findings->lookFromBase(std::move(base));
    }
  }
  CompileEvents events(platform, compiled, headroom, findings ? &*findings : nullptr);
  request.observer = &events;
  request.display = &sink;
  request.sourceRegularOnly = compiled.regularOnly;
  CompileResult result = compile(headroom, request);
  // Memory that ran out in the compile ends the view as memory running out anywhere else does.
  if (result.outcome == CompileOutcome::kOutOfMemory) throw std::bad_alloc();
  compiled.exitCode = result.exitCode;
  compiled.failure = result.failure;
  compiled.reason = result.reason;
  if (findings && result.outcome == CompileOutcome::kCompleted) {
    for (const checker::Finding& finding : findings->finish()) {
      compiled.findings += checker::findingLine(*findings, finding, compiled.colourFindings);
    }
  }
  return true;
}

}  // namespace irtl::viewer
