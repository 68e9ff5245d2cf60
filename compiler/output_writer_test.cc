// Gathered writes: an output whose writes nobody sees takes its blocks in a few large writes, and
// everything the run shows stays as block-by-block writing has it: the bytes, the messages and
// their order, the exit code, and how far a full medium lets the output get.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/compile_for_test.h"

namespace irtl::compiler::test {
namespace {

// The output file's bytes as far as its writes got, whether or not it took its name's place.
std::string writtenBytes(const MemoryPlatform& platform) {
  const std::string* committed = platform.file(kOutputName);
  const std::string* temporary = platform.file(".irtl-1");
  return committed != nullptr ? *committed : temporary != nullptr ? *temporary : "(none)";
}

struct Compiled {
  Outcome run;
  std::string written;
  size_t writes = 0;  // to every handle, the standard error included
};

// Compiles `files` (in.irt first) into out.bin, the writes seen or hidden; `fault` prepares the
// platform.
Compiled compiled(const std::vector<std::pair<std::string, std::string>>& files, bool hidden,
                  const std::function<void(MemoryPlatform&)>& fault = {}) {
  MemoryPlatform platform;
  if (hidden) platform.hideOutputWrites();
  for (const auto& [name, bytes] : files) platform.addFile(name, bytes);
  if (fault) fault(platform);
  Compiled result;
  result.run = runTail(platform, "in.irt out.bin", kOutputName);
  result.written = writtenBytes(platform);
  result.writes = platform.writeCallCount();
  return result;
}

// The same run as far as anyone sees it; on a full medium also as far as the file got (a write
// that fails outright takes nothing, and a larger one fails sooner).
void expectSameOutcome(const Compiled& seen, const Compiled& hidden) {
  EXPECT_EQ(hidden.run.exitCode, seen.run.exitCode);
  EXPECT_EQ(hidden.run.messages, seen.run.messages);
  EXPECT_EQ(hidden.run.outputExists, seen.run.outputExists);
  if (seen.run.exitCode != kExitAccessDenied) {
    EXPECT_EQ(hidden.written, seen.written);
  }
  EXPECT_EQ(hidden.run.openHandles, 0u);
}

// Each included file ends a block early, wherever the output stands then.
std::vector<std::pair<std::string, std::string>> withIncludes(size_t count) {
  std::string main;
  for (size_t i = 0; i < count; ++i) main += pattern(7 + i % 50) + "[include a]";
  return {{kInputName, main + pattern(900)}, {"a", pattern(40) + "[cls]" + pattern(3)}};
}

TEST(GatheredWrites, SameBytesInFewerWrites) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    size_t seenWrites;    // of the output: a block at a time
    size_t hiddenWrites;  // 32 blocks, or 64 blocks ended early, in one write
  };
  const Case cases[] = {
      // 97 whole blocks and 672 bytes; three times 32 blocks, and the last two.
      {"100,000 bytes of text", {{kInputName, pattern(100000)}}, 98, 4},
      // 100 included files end 100 blocks, and the main file's end one more: the 64th is
      // written with the 63 before it, the others as the pass ends.
      {"100 includes", withIncludes(100), 101, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compiled seen = compiled(c.files, false);
    Compiled hidden = compiled(c.files, true);
    EXPECT_EQ(seen.run.exitCode, kExitCompleted);
    expectSameOutcome(seen, hidden);
    EXPECT_EQ(hidden.run.output, seen.run.output);
    // The banner and the closing message besides.
    EXPECT_EQ(seen.writes, c.seenWrites + 2);
    EXPECT_EQ(hidden.writes, c.hiddenWrites + 2);
  }
}

// A full medium or a failing output, at every place around the ends of blocks and of gathered
// writes: the run ends as it does with a write per block, after the same bytes.
TEST(GatheredWrites, FullMediumEndsTheRunWhereBlocksWould) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {"5,000 bytes of text", {{kInputName, pattern(5000)}}},
      {"70,000 bytes of text", {{kInputName, pattern(70000)}}},
      {"blocks ended early by includes", withIncludes(80)},
  };
  for (const Case& c : cases) {
    const size_t size = compiled(c.files, false).run.output.size();
    for (size_t limit = 0; limit <= size + 1; ++limit) {
      // Every byte of the first blocks and around the ends of blocks and of 32 blocks.
      const size_t inBlock = limit % 1024;
      if (limit > 2100 && inBlock > 2 && inBlock < 1022 && limit + 3 < size) continue;
      for (bool error : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (error ? ", failing after " : ", full after ") +
                     std::to_string(limit) + " bytes");
        auto fault = [&](MemoryPlatform& p) { p.failWrite(kOutputName, limit, error); };
        expectSameOutcome(compiled(c.files, false, fault), compiled(c.files, true, fault));
        if (HasFailure()) return;
      }
    }
  }
}

// Where the medium takes exactly the blocks before one, that block is written by itself, as
// block-by-block writing would write it: a file-size limit then raises its signal at the same
// block.
TEST(GatheredWrites, BlockAtTheLimitIsWrittenByItself) {
  const std::vector<std::pair<std::string, std::string>> files = {{kInputName, pattern(5000)}};
  auto full = [](size_t limit) {
    return [limit](MemoryPlatform& p) { p.failWrite(kOutputName, limit, false); };
  };
  // 5,000 bytes in one write, cut at 2,048; then the third block alone, which takes nothing.
  Compiled atBlockEnd = compiled(files, true, full(2048));
  EXPECT_EQ(atBlockEnd.run.exitCode, kExitDiskFull);
  EXPECT_EQ(atBlockEnd.run.messages, kDiskFull);
  EXPECT_EQ(atBlockEnd.written, pattern(2048));
  EXPECT_EQ(atBlockEnd.writes, 2u + 2);
  // Cut inside a block: that block's write would have been cut short, and nothing follows.
  Compiled inBlock = compiled(files, true, full(2047));
  EXPECT_EQ(inBlock.run.messages, kDiskFull);
  EXPECT_EQ(inBlock.written, pattern(2047));
  EXPECT_EQ(inBlock.writes, 1u + 2);
}

// A message shows how far the output got: the blocks before it are written first, so that a
// full medium ends the run before a warning that came after them, as it does block by block.
TEST(GatheredWrites, BlocksBeforeAMessageAreWrittenFirst) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {kInputName, pattern(3000) + "[7 cls]" + pattern(3000) + "[include nowhere]" + pattern(10)},
  };
  const std::string sizingPass = unrecognised("7 cls]") + cannotOpen("nowhere");
  struct Case {
    size_t limit;
    std::string messages;
  };
  const Case cases[] = {
      // The second block is cut short, before the token at 3,000.
      {1500, sizingPass + kDiskFull},
      // The fifth block, written as it is filled at 5,120: after the token's warning, before
      // the include's at 6,007.
      {5000, sizingPass + unrecognised("7 cls]") + kDiskFull},
      // The sixth and last one, written as the run ends.
      {5500, sizingPass + sizingPass + kDiskFull},
      {7000, sizingPass + sizingPass + kCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    auto fault = [&](MemoryPlatform& p) { p.failWrite(kOutputName, c.limit, false); };
    Compiled seen = compiled(files, false, fault);
    Compiled hidden = compiled(files, true, fault);
    EXPECT_EQ(seen.run.messages, c.messages);
    expectSameOutcome(seen, hidden);
  }
}

// Writes that somebody sees keep one write per block, whatever the input: the standard output
// as it is written, console input compiled at the pace of its reads, and a run whose observer is
// told of things between the writes.
TEST(GatheredWrites, SeenWritesKeepAWritePerBlock) {
  const std::string source = pattern(5000);
  struct Case {
    const char* what;
    std::function<Outcome(MemoryPlatform&)> run;
  };
  const Case cases[] = {
      {"the standard output", [](MemoryPlatform& p) { return runTail(p, "in.irt"); }},
      {"console input", [&](MemoryPlatform& p) { return compileConsole(p, source); }},
      {"an observer",
       [](MemoryPlatform& p) {
         CompileObserver observer;
         const std::string tail = "in.irt out.bin";
         int code =
             runCompiler(p, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), observer);
         return outcomeOf(p, code, kOutputName);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPlatform platform;
    platform.hideOutputWrites();
    platform.addFile(kInputName, source);
    expectCompleted(c.run(platform), source);
    EXPECT_EQ(platform.writeCallCount(), 5u + 2);
  }
}

// A library compile's display sink is no file: it takes each block as it comes, on a platform
// whose outputs hide their writes too.
TEST(GatheredWrites, ADisplaySinkTakesEachBlockAsItComes) {
  struct Blocks final : DisplaySink {
    void take(const uint8_t*, size_t size) override { sizes.push_back(size); }
    std::vector<size_t> sizes;
  } blocks;
  MemoryPlatform platform;
  platform.hideOutputWrites();
  platform.addFile(kInputName, pattern(5000));
  CompileRequest request;
  request.source.name = kInputName;
  request.display = &blocks;
  EXPECT_EQ(compile(platform, request).outcome, CompileOutcome::kCompleted);
  EXPECT_EQ(blocks.sizes, (std::vector<size_t>{1024, 1024, 1024, 1024, 904}));
}

}  // namespace
}  // namespace irtl::compiler::test
