// The compiler as a library: a source by name, held in memory or read from the console, compiled
// into a display sink, its messages written or only told, its names taken from a directory; and
// every way a run ends leaves no file open and no block taken.
#include "compiler/compile.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "compiler/compile_for_test.h"
#include "platform/memory_exhaustion_for_test.h"

namespace irtl::compiler::test {
namespace {

class StringDisplay final : public DisplaySink {
 public:
  void take(const uint8_t* data, size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
  std::string bytes;
};

// What a compile tells: the files it opened and could not open, the warnings, the passes.
class Told final : public CompileObserver {
 public:
  bool needsPlaces() const override { return false; }
  void passStarted(int pass, int of) override {
    passes.push_back(std::to_string(pass) + "/" + std::to_string(of));
  }
  void fileOpened(const SourcePosition&, std::string_view name, const FileIdentity&,
                  OpenedAs as) override {
    static const char* const kAs[] = {"source ", "include ", "copy "};
    opened.push_back(kAs[static_cast<int>(as)] + std::string(name));
  }
  void fileNotOpened(const SourcePosition&, std::string_view name, OpenProblem problem) override {
    notOpened.push_back(std::string(name) + " " + std::to_string(static_cast<int>(problem)));
  }
  void warningWritten(const SourcePosition&, CompileWarning, std::string_view line) override {
    warnings.push_back(std::string(line));
  }
  void runFailed(std::string_view message) override { failures.push_back(std::string(message)); }

  std::vector<std::string> passes, opened, notOpened, warnings, failures;
};

struct Compiled {
  CompileResult result;
  std::string display;
  std::string stderrBytes;
  size_t openHandles = 0;
  size_t liveBlocks = 0;
};

Compiled compileOver(MemoryPlatform& platform, CompileRequest request, Platform* over = nullptr) {
  StringDisplay display;
  request.display = &display;
  Compiled compiled;
  compiled.result = compile(over != nullptr ? *over : platform, request);
  compiled.display = display.bytes;
  compiled.stderrBytes = platform.stderrBytes();
  compiled.openHandles = platform.openHandleCount();
  compiled.liveBlocks = platform.liveBlockCount();
  return compiled;
}

CompileRequest named(std::string_view name, CompileObserver* observer = nullptr) {
  CompileRequest request;
  request.source.name = name;
  request.observer = observer;
  return request;
}

CompileRequest held(std::string_view name, std::string_view bytes) {
  CompileRequest request;
  request.source.kind = SourceKind::kHeld;
  request.source.name = name;
  request.source.bytes = bytes;
  return request;
}

FileIdentity identityOf(MemoryPlatform& platform, const std::string& name) {
  OpenResult opened = platform.openForReading(reinterpret_cast<const uint8_t*>(name.data()),
                                              name.size(), OpenMode::kRegularOnly);
  EXPECT_TRUE(opened.ok()) << name;
  platform.close(opened.handle);
  return opened.identity;
}

// The road of a source through both passes, worked out by hand: a definition at 0, a command
// of one byte and one of two, text, a run of five and a reference back.
const std::string kRoadSource = "[/start][cls]Hi [user]!\r\n-----[start]";
const std::string kRoadDisplay =
    "\x0CHi \x06\x02!\r\n\x19-\x05"
    "00000";

TEST(Compile, ANamedOrHeldSourceGivesTheDisplayFileAndMessagesOfIrtc) {
  struct Case {
    const char* name;
    std::string source;
    std::string display;  // worked out by hand; empty: only compared with irtc's
  };
  const Case cases[] = {
      {"the road of a source", kRoadSource, kRoadDisplay},
      {"a forward reference", "[x]ab[/x]", "00007ab"},
      {"an include and a copy", "a[include part.irt]b[copy part.irt]", "aPbP"},
      {"warnings", "[7 cls \a][include none][/y]" + pattern(100000) + "[/z]", ""},
      {"text across the blocks", pattern(70000) + "[blue]" + std::string(300, 'x'), ""},
      // The source's read-ahead waits in its buffer while each file is read into its own.
      {"files amid a long source",
       pattern(40000) + "[include part.irt]" + pattern(40000) + "[copy part.irt]" + pattern(9), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPlatform byIrtc;
    byIrtc.addFile("part.irt", "P");
    Outcome irtc = compileFile(byIrtc, c.source);
    if (!c.display.empty()) {
      EXPECT_EQ(irtc.output, c.display);
    }
    for (bool fromMemory : {false, true}) {
      SCOPED_TRACE(fromMemory ? "held" : "named");
      for (bool written : {true, false}) {
        SCOPED_TRACE(written ? "messages written" : "messages told");
        MemoryPlatform platform;
        platform.addFile("part.irt", "P");
        if (!fromMemory) platform.addFile(kInputName, c.source);
        Told told;
        CompileRequest request = fromMemory ? held(kInputName, c.source) : named(kInputName);
        request.observer = &told;
        request.writeMessages = written;
        Compiled compiled = compileOver(platform, request);
        EXPECT_EQ(compiled.result.outcome, CompileOutcome::kCompleted);
        EXPECT_EQ(compiled.result.exitCode, kExitCompleted);
        EXPECT_EQ(compiled.result.failure, "");
        EXPECT_EQ(compiled.display, irtc.output);
        EXPECT_EQ(compiled.result.displayBytes, irtc.output.size());
        EXPECT_EQ(compiled.stderrBytes, written ? byIrtc.stderrBytes() : std::string());
        EXPECT_EQ(platform.stdoutBytes(), "");
        EXPECT_EQ(told.passes, (std::vector<std::string>{"1/2", "2/2"}));
        EXPECT_EQ(compiled.openHandles, 0u);
        EXPECT_EQ(compiled.liveBlocks, 0u);
      }
    }
  }
}

TEST(Compile, TheConsoleIsReadOnceAndLeftOpen) {
  for (const char* name : {"con", "CON.src", "c:con"}) {
    SCOPED_TRACE(name);
    MemoryPlatform platform;
    platform.setStdin("Hi [user]");
    Told told;
    Compiled compiled = compileOver(platform, named(name, &told));
    EXPECT_EQ(compiled.result.outcome, CompileOutcome::kCompleted);
    EXPECT_EQ(compiled.display, "Hi \x06\x02");
    EXPECT_EQ(told.passes, (std::vector<std::string>{"1/1"}));
    EXPECT_TRUE(told.opened.empty());
  }
  MemoryPlatform platform;
  platform.setStdin("[x]ab[/x]");
  CompileRequest request = named("standard input");
  request.source.kind = SourceKind::kConsole;
  Compiled compiled = compileOver(platform, request);
  EXPECT_EQ(compiled.display, "?????ab") << "one pass: a forward reference has no value yet";
  EXPECT_EQ(platform.openLog(), std::vector<std::string>{}) << "the name opens nothing";
}

// A source held in memory stands for its file on the disk: an include of that file, by any
// name, is an include of a file open in the chain, as irtc refuses a source including itself.
TEST(Compile, AHeldSourceIncludingItsOwnFileIsRefused) {
  const std::string source = "<[include doc.irt]|[include other.irt]|[copy doc.irt]>";
  MemoryPlatform platform;
  platform.addFile("doc.irt", "D");  // the file as last saved
  platform.addFile("other.irt", "O[include doc.irt]");
  CompileRequest request = held("doc.irt", source);
  request.source.identified = true;
  request.source.identity = identityOf(platform, "doc.irt");
  Told told;
  request.observer = &told;
  Compiled compiled = compileOver(platform, request);
  EXPECT_EQ(compiled.result.outcome, CompileOutcome::kCompleted);
  // A copy reads the file as it stands on the disk.
  EXPECT_EQ(compiled.display, "<|O|D>");
  const std::string refused = "doc.irt " + std::to_string(int(OpenProblem::kAlreadyOpen));
  EXPECT_EQ(told.notOpened, (std::vector<std::string>{refused, refused, refused, refused}));

  // Without its identity the text is a source of its own, and its file an include like another.
  request.source.identified = false;
  told = Told{};
  compiled = compileOver(platform, request);
  EXPECT_EQ(compiled.display, "<D|OD|D>");
  EXPECT_TRUE(told.notOpened.empty());
}

TEST(Compile, NamesAreTakenFromTheDirectory) {
  for (const char* directory : {"/w", "/w/"}) {
    SCOPED_TRACE(directory);
    MemoryPlatform platform;
    platform.addDirectory("/w");
    platform.addDirectory("/w/sub");
    platform.addFile("/w/main.irt", "[include sub/a.irt][copy sub/t.txt][include none.irt]");
    platform.addFile("/w/sub/a.irt", "A");
    platform.addFile("/w/sub/t.txt", "T");
    platform.addFile("none.irt", "in the current directory");
    platform.addFile("/top.irt", "[include sub/a.irt]");
    Told told;
    CompileRequest request = named("main.irt", &told);
    request.directory = directory;
    Compiled compiled = compileOver(platform, request);
    EXPECT_EQ(compiled.result.outcome, CompileOutcome::kCompleted);
    EXPECT_EQ(compiled.display, "AT");
    // The events name the files as the source does.
    EXPECT_EQ(told.opened,
              (std::vector<std::string>{"source main.irt", "include sub/a.irt", "copy sub/t.txt",
                                        "include sub/a.irt", "copy sub/t.txt"}));
    EXPECT_EQ(told.warnings, (std::vector<std::string>{"none.irt: Cannot open INCLUDE file.",
                                                       "none.irt: Cannot open INCLUDE file."}));
    EXPECT_EQ(platform.openLog()[0], "/w/main.irt");
    EXPECT_EQ(platform.openLog()[1], "/w/sub/a.irt");
    EXPECT_EQ(platform.openLog()[2], "/w/sub/t.txt");
    EXPECT_EQ(platform.openLog()[3], "/w/none.irt");

    // An absolute name is taken as it stands.
    request.source.name = "/top.irt";
    compiled = compileOver(platform, request);
    EXPECT_EQ(compiled.display, "A");
  }
  struct Join {
    const char* directory;
    const char* name;
    const char* path;
  };
  for (const Join& join : {Join{"", "a.irt", "a.irt"}, Join{"/w", "a.irt", "/w/a.irt"},
                           Join{"/w/", "sub/a.irt", "/w/sub/a.irt"}, Join{"w", "a.irt", "w/a.irt"},
                           Join{"/w", "/a.irt", "/a.irt"}, Join{"/w", "", ""}}) {
    EXPECT_EQ(nameInDirectory(join.directory, join.name), join.path);
  }
}

TEST(Compile, AFatalErrorIsAnOutcomeAndClosesTheFiles) {
  struct Case {
    const char* name;
    std::function<void(MemoryPlatform&)> prepare;
    int exitCode;
    std::string failure;
  };
  const Case cases[] = {
      {"no source", [](MemoryPlatform&) {}, kExitInputNotFound,
       "irtc: Input file not found . . . Aborting."},
      {"a source that may not be read",
       [](MemoryPlatform& p) {
         p.addFile("in.irt", "x");
         p.failOpen("in.irt", kAccessDenied);
       },
       kExitAccessDenied, "irtc: Access denied . . . Aborting."},
      {"a read error two includes deep",
       [](MemoryPlatform& p) {
         p.addFile("in.irt", "[include a.irt]");
         p.addFile("a.irt", "[include b.irt]");
         p.addFile("b.irt", std::string(5000, 'b'));
         p.failRead("b.irt", 100);
       },
       kExitReadError, "irtc: Read error . . . Aborting."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool written : {true, false}) {
      MemoryPlatform platform;
      c.prepare(platform);
      Told told;
      CompileRequest request = named("in.irt", &told);
      request.writeMessages = written;
      Compiled compiled = compileOver(platform, request);
      EXPECT_EQ(compiled.result.outcome, CompileOutcome::kFailed);
      EXPECT_EQ(compiled.result.exitCode, c.exitCode);
      EXPECT_EQ(compiled.result.failure, c.failure);
      EXPECT_EQ(told.failures, std::vector<std::string>{c.failure});
      EXPECT_EQ(compiled.stderrBytes, written ? kBanner + "\r\n\a" + c.failure + "\r\n\n" : "");
      EXPECT_EQ(compiled.openHandles, 0u);
    }
  }
}

// Memory that runs out anywhere in a compile (a read, an observer, the sink) is an outcome of the
// call, with no file left open and no block left taken.
TEST(Compile, MemoryRunningOutAnywhereIsAnOutcomeThatLeavesNothingOpen) {
  auto prepare = [](MemoryPlatform& platform) {
    platform.addFile("in.irt", "[/a][a][include a.irt][b]" + std::string(3000, 'x'));
    platform.addFile("a.irt", "[/b][include b.irt]");
    platform.addFile("b.irt", "B[copy c.txt]");
    platform.addFile("c.txt", std::string(2000, 'c'));
    platform.limitReadSize(700);
  };
  bool completed = false;
  for (size_t reads = 0; !completed; ++reads) {
    SCOPED_TRACE(reads);
    for (bool written : {true, false}) {
      MemoryPlatform platform;
      prepare(platform);
      ExhaustingPlatform exhausting(platform, reads);
      CompileRequest request = named("in.irt");
      request.writeMessages = written;
      Compiled compiled = compileOver(platform, request, &exhausting);
      EXPECT_EQ(compiled.openHandles, 0u);
      EXPECT_EQ(compiled.liveBlocks, 0u);
      completed = compiled.result.outcome == CompileOutcome::kCompleted;
      if (completed) break;
      EXPECT_EQ(compiled.result.outcome, CompileOutcome::kOutOfMemory);
      EXPECT_EQ(compiled.result.exitCode, kExitAccessDenied);
      EXPECT_EQ(compiled.result.failure, "irtc: Not enough memory . . . Aborting.");
      EXPECT_EQ(compiled.stderrBytes,
                written ? kBanner + "\r\n\airtc: Not enough memory . . . Aborting.\r\n\n" : "");
    }
  }

  // The caller's own code: an observer told of a file, and the sink.
  class Throwing final : public CompileObserver, public DisplaySink {
   public:
    explicit Throwing(bool inSink) : inSink_(inSink) {}
    void fileOpened(const SourcePosition&, std::string_view name, const FileIdentity&,
                    OpenedAs) override {
      if (!inSink_ && name == "c.txt") throw std::bad_alloc();
    }
    void take(const uint8_t*, size_t) override {
      if (inSink_) throw std::bad_alloc();
    }

   private:
    bool inSink_;
  };
  for (bool inSink : {false, true}) {
    SCOPED_TRACE(inSink ? "in the sink" : "in the observer");
    MemoryPlatform platform;
    prepare(platform);
    Throwing throwing(inSink);
    CompileRequest request = named("in.irt", &throwing);
    request.display = &throwing;
    EXPECT_EQ(compile(platform, request).outcome, CompileOutcome::kOutOfMemory);
    EXPECT_EQ(platform.openHandleCount(), 0u);
    EXPECT_EQ(platform.liveBlockCount(), 0u);
  }
}

}  // namespace
}  // namespace irtl::compiler::test
