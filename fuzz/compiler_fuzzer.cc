// The compiler core over in-memory files: a main source and up to three files it may include or
// copy (named a, b and c). Both passes must produce the same bytes and the same warnings, and
// with in-memory files every run must complete. irtc's run over a command tail and the library's
// compile of the source, by name or held in memory, must give the same display file and
// messages. Remembered tokens must give what a full scan gives, the sizing pass's shortcut past
// the last label position what an exact count gives, and gathered writes what a write per block
// gives, on a medium that fills up too. An observer that stops being told of every token
// partway gives what one that never needed places gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/compile_watch.h"

namespace {

// Every place an observer is told of must be a token's "[" in the file it names, on the line and
// in the column that counting the file's bytes gives. A token's end must be where reading the
// file from its "[" stops: after its "]", after its 256th byte, at the file's end, or, for an
// over-long comment, after the next "]"; its text must be the bytes it collected, and each of
// its words the bytes in its place, in order, within the token.
class PositionCheck final : public irtl::CompileObserver {
 public:
  explicit PositionCheck(const irtl::MemoryPlatform& files) : files_(files) {}
  bool needsTokens() const override { return true; }
  void unrecognisedToken(const irtl::SourcePosition& at, irtl::TokenProblem,
                         std::string_view) override {
    verify(at);
  }
  void fileNotOpened(const irtl::SourcePosition& at, std::string_view, irtl::OpenProblem) override {
    verify(at);
  }
  void labelDefined(const irtl::SourcePosition& at, std::string_view, uint64_t, bool) override {
    verify(at);
  }
  void labelReferenced(const irtl::SourcePosition& at, std::string_view) override { verify(at); }
  void tokenTaken(const irtl::TokenEvent& token) override {
    verify(token.at);
    const std::string& file = *files_.file(std::string(token.at.file));
    recount(file, token);
    uint64_t after = token.at.offset + 1;
    for (const irtl::TokenWord& word : token.words) {
      if (word.start < after || word.end <= word.start || word.end > token.end) std::abort();
      std::string bytes;
      for (uint64_t i = word.start; i < word.end; ++i) {
        if (file[i] != '\n') bytes.push_back(file[i]);
      }
      if (bytes != word.text) std::abort();
      after = word.end;
    }
  }

 private:
  // Reads the token from its "[" as the scanner reads it, up to where it stops.
  static void recount(const std::string& file, const irtl::TokenEvent& token) {
    using irtl::TokenTaken;
    const uint64_t size = file.size();
    uint64_t i = token.at.offset + 1;
    while (i < size && file[i] == '\n') ++i;
    if (i == size) {
      if (token.end != size || token.taken != TokenTaken::kUnrecognised ||
          token.problem != irtl::TokenProblem::kCutShort || !token.text.empty()) {
        std::abort();
      }
      return;
    }
    if (file[i] == '[') {
      if (token.end != i + 1 || token.taken != TokenTaken::kLiteralBracket) std::abort();
      return;
    }
    std::string stored;
    uint64_t end;
    bool cutShort = false;
    for (;;) {
      char byte = file[i++] == '\r' ? ' ' : file[i - 1];
      stored.push_back(byte);
      if (byte == ']') {
        end = i;
        break;
      }
      if (stored.size() == 256) {
        end = i;
        if (token.taken == TokenTaken::kComment) {
          size_t close = file.find(']', i);
          end = close == std::string::npos ? size : close + 1;
        }
        break;
      }
      while (i < size && file[i] == '\n') ++i;
      if (i == size) {
        end = size;
        cutShort = true;
        break;
      }
    }
    bool overLong = stored.size() == 256 && stored.back() != ']';
    if (token.end != end || token.text != stored || token.overLong != overLong) std::abort();
    if (cutShort != (token.problem == irtl::TokenProblem::kCutShort)) std::abort();
  }

  void verify(const irtl::SourcePosition& at) const {
    const std::string* file = files_.file(std::string(at.file));
    if (file == nullptr || at.offset >= file->size() || (*file)[at.offset] != '[') std::abort();
    uint64_t line = 1, lineStart = 0;
    for (uint64_t i = 0; i < at.offset; ++i) {
      if ((*file)[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    if (at.line != line || at.column != at.offset - lineStart + 1) std::abort();
  }
  const irtl::MemoryPlatform& files_;
};

// Every event but the tokens, a line each and without its place, for runs that follow places
// for a while or not at all to be held to each other. A label definition's position counts only
// where it fits: past that, a run that stops counting keeps whatever count it had. While
// `places` is given, the events go to it to check their places; after an observer told of every
// token has said it no longer needs them, and throughout for one that needs no places, every
// place must be empty and no token may come.
class EventLog final : public irtl::CompileObserver {
 public:
  // `saysNo`: the ask (from 0) at which the observer told of every token says it no longer needs
  // them; kByPosition: the first one where something has been given, as irtlview's says.
  static constexpr uint64_t kByPosition = UINT64_MAX - 1;
  EventLog(PositionCheck* places, uint64_t saysNo) : places_(places), saysNo_(saysNo) {}

  bool needsPlaces() const override { return places_ != nullptr; }
  bool needsTokens() const override { return places_ != nullptr; }
  bool stillNeedsTokens(uint64_t position) override {
    if (places_ == nullptr) std::abort();
    bool still = saysNo_ == kByPosition ? position == 0 : asked_++ != saysNo_;
    if (!still) places_ = nullptr;
    return still;
  }
  void passStarted(int pass, int passes) override {
    add("pass " + std::to_string(pass) + "/" + std::to_string(passes));
  }
  void unrecognisedToken(const irtl::SourcePosition& at, irtl::TokenProblem problem,
                         std::string_view text) override {
    placed(at, &PositionCheck::unrecognisedToken, problem, text);
    add("unrecognised " + std::to_string(static_cast<int>(problem)) + " " + std::string(text));
  }
  void fileNotOpened(const irtl::SourcePosition& at, std::string_view name,
                     irtl::OpenProblem problem) override {
    placed(at, &PositionCheck::fileNotOpened, name, problem);
    add("not opened " + std::string(name) + " " + std::to_string(static_cast<int>(problem)));
  }
  void fileOpened(const irtl::SourcePosition& at, std::string_view name, const irtl::FileIdentity&,
                  irtl::OpenedAs as) override {
    if (as != irtl::OpenedAs::kSource) placed(at);
    add("opened " + std::string(name) + " " + std::to_string(static_cast<int>(as)));
  }
  void labelDefined(const irtl::SourcePosition& at, std::string_view name, uint64_t position,
                    bool fits) override {
    placed(at, &PositionCheck::labelDefined, name, position, fits);
    add("defined " + std::string(name) + " " + (fits ? std::to_string(position) : "-"));
  }
  void labelReferenced(const irtl::SourcePosition& at, std::string_view name) override {
    placed(at, &PositionCheck::labelReferenced, name);
    add("referenced " + std::string(name));
  }
  void labelMemoryExhausted(const irtl::SourcePosition& at) override {
    placed(at);
    add("no label memory");
  }
  void tokenTaken(const irtl::TokenEvent& token) override {
    if (places_ == nullptr) std::abort();
    places_->tokenTaken(token);
  }
  void warningWritten(const irtl::SourcePosition& at, irtl::CompileWarning warning,
                      std::string_view line) override {
    placed(at);
    add("warning " + std::to_string(static_cast<int>(warning)) + " " + std::string(line));
  }
  void runFailed(std::string_view message) override { add("failed " + std::string(message)); }

  const std::string& log() const { return log_; }

 private:
  void add(const std::string& line) { log_ += line + '\n'; }
  // An event's place: checked while places are followed, empty after.
  template <typename... Args, typename... Given>
  void placed(const irtl::SourcePosition& at,
              void (PositionCheck::*check)(const irtl::SourcePosition&, Args...), Given... given) {
    if (places_ != nullptr) {
      (places_->*check)(at, given...);
    } else if (!at.file.empty() || at.offset != 0 || at.line != 1 || at.column != 1) {
      std::abort();
    }
  }
  // A place that only needs to be empty once places are no longer followed.
  void placed(const irtl::SourcePosition& at) {
    if (places_ == nullptr &&
        (!at.file.empty() || at.offset != 0 || at.line != 1 || at.column != 1)) {
      std::abort();
    }
  }
  PositionCheck* places_;
  uint64_t saysNo_;
  uint64_t asked_ = 0;
  std::string log_;
};

}  // namespace

namespace {

void addFiles(irtl::MemoryPlatform& platform, const std::vector<std::string>& pieces) {
  const char* names[] = {"main", "a", "b", "c"};
  for (size_t i = 0; i < pieces.size(); ++i) platform.addFile(names[i], pieces[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace irtl;
  using namespace irtl::compiler;
  std::vector<std::string> pieces = splitPieces(data, size, 4);
  MemoryPlatform platform;
  // Short reads put buffer ends anywhere in the text: runs and tokens must reach across them.
  // Some inputs are read whole, so that long runs and many tokens stand in one buffer.
  platform.limitReadSize(size % 5 == 0 ? 0 : 1 + size % 97);
  addFiles(platform, pieces);

  WatchedRun run = compileWatched(platform, namedSource("main"));
  if (run.exitCode != 0 || run.passDiagnostics.size() != 2) std::abort();
  if (platform.openHandleCount() != 0) std::abort();
  if (platform.openLog().size() > 1 + 2 * kFuzzDirectiveOpens) std::abort();
  const std::string& output = run.display;
  if (run.bytesCounted != 2 * output.size()) std::abort();
  // Positions beyond five digits are reported in the sizing pass alone.
  if (output.size() < 100000 && run.passDiagnostics[0] != run.passDiagnostics[1]) std::abort();

  // irtc over the command tail writes the same display file and the same messages.
  MemoryPlatform byTail;
  byTail.limitReadSize(1 + size % 79);
  addFiles(byTail, pieces);
  if (compileTail(byTail, "main out").exitCode != 0 || *byTail.file("out") != output ||
      byTail.stderrBytes() != platform.stderrBytes() || byTail.openHandleCount() != 0) {
    std::abort();
  }

  // The source held in memory, standing for its file, gives the same again, and its places are
  // those of the file's bytes.
  MemoryPlatform held;
  addFiles(held, pieces);
  CompileSource heldSource;
  heldSource.kind = SourceKind::kHeld;
  heldSource.name = "main";
  heldSource.bytes = pieces[0];
  OpenResult mainFile =
      held.openForReading(reinterpret_cast<const uint8_t*>("main"), 4, OpenMode::kRegularOnly);
  heldSource.identified = true;
  heldSource.identity = mainFile.identity;
  held.close(mainFile.handle);
  PositionCheck heldPositions(held);
  WatchSettings placed;
  placed.observer = &heldPositions;
  if (compileWatched(held, heldSource, placed).display != output ||
      held.stderrBytes() != platform.stderrBytes() || held.openHandleCount() != 0) {
    std::abort();
  }

  // Tokens given again from memory must give exactly what scanning them again gives.
  MemoryPlatform again;
  again.limitReadSize(1 + size % 89);
  addFiles(again, pieces);
  PositionCheck positions(again);
  WatchSettings scanned;
  scanned.rememberTokens = false;
  scanned.observer = &positions;
  if (compileWatched(again, namedSource("main"), scanned).display != output ||
      again.stderrBytes() != platform.stderrBytes()) {
    std::abort();
  }

  // An observer told of every token that says, at any token or buffer of text, that it needs
  // them no more gets the rest of the run as one that never needed places: the same bytes and
  // messages, and the same events besides the tokens, also where the sizing pass stops counting
  // at the last label position.
  {
    WatchSettings listened;
    listened.exactSizing = false;
    listened.startCount = size % 2 == 0 ? 0 : kFirstUnwritablePosition - size % 3000;
    const uint64_t saysNo =
        size % 4 == 0 ? EventLog::kByPosition : (size * 7 + pieces[0].size()) % 61;
    std::string logs[2];
    for (bool followed : {false, true}) {
      MemoryPlatform files;
      files.limitReadSize(followed ? 1 + size % 61 : 0);
      addFiles(files, pieces);
      PositionCheck check(files);
      EventLog events(followed ? &check : nullptr, saysNo);
      listened.observer = &events;
      WatchedRun watched = compileWatched(files, namedSource("main"), listened);
      if (watched.exitCode != 0) std::abort();
      if (listened.startCount == 0 && watched.display != output) std::abort();
      logs[followed] = watched.display + '\0' + files.stderrBytes() + '\0' + events.log();
    }
    if (logs[0] != logs[1]) std::abort();
  }

  // From position 100,000 on the sizing pass stops counting plain text. Started a little below
  // it, a run must give exactly what counting every byte gives: the same bytes and messages.
  WatchSettings counting;
  counting.startCount = kFirstUnwritablePosition - size % 3000;
  std::string results[2];
  for (bool exact : {true, false}) {
    MemoryPlatform files;
    files.limitReadSize(1 + size % 83);
    addFiles(files, pieces);
    counting.exactSizing = exact;
    WatchedRun counted = compileWatched(files, namedSource("main"), counting);
    if (counted.exitCode != 0) std::abort();
    results[exact] = counted.display + '\0' + files.stderrBytes();
  }
  if (results[0] != results[1]) std::abort();

  // An output whose writes nobody sees gathers its blocks: the same bytes and messages, and a
  // medium that fills up after any number of bytes ends both runs alike.
  const uint64_t full = size % 7 == 0 ? UINT64_MAX : (size * 131) % (output.size() + 2);
  std::string outcomes[2];
  for (bool hidden : {false, true}) {
    MemoryPlatform files;
    if (hidden) files.hideOutputWrites();
    files.limitReadSize(1 + size % 79);
    addFiles(files, pieces);
    if (full != UINT64_MAX) files.failWrite("out", full, false);
    WatchedRun written = compileTail(files, "main out");
    // The bytes as far as the writes got: in place, or in the temporary file of a failed run.
    const std::string* out = files.file("out");
    if (out == nullptr) out = files.file(".irtl-1");
    outcomes[hidden] = std::to_string(written.exitCode) + '\0' + files.stderrBytes() + '\0' +
                       (out != nullptr ? *out : std::string("(none)"));
  }
  if (outcomes[0] != outcomes[1]) std::abort();
  return 0;
}
