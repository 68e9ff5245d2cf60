// Runs the compiler over a MemoryPlatform pass by pass, keeping what each pass wrote to the
// standard error stream, for the fuzzers' checks: the library's compile, whose display file is
// kept from its sink, and irtc's run over a command tail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "compiler/compiler_state.h"
#include "compiler/driver.h"
#include "platform/memory_platform.h"

namespace irtl::compiler {

inline constexpr uint32_t kFuzzDirectiveOpens = 100;

struct WatchedRun {
  int exitCode = -1;
  std::vector<std::string> passDiagnostics;  // stderr of each pass, in order
  uint64_t bytesCounted = 0;                 // the output byte counter at the end
  bool usedLabels = false;
  std::string display;  // what a library compile handed its sink
};

// `exactSizing` counts every byte of the sizing pass; `startCount` is where the output byte
// counter starts, so that short inputs reach the last label positions.
struct WatchSettings {
  bool rememberTokens = true;
  CompileObserver* observer = nullptr;
  bool exactSizing = true;
  uint64_t startCount = 0;
};

template <typename Start>
WatchedRun watchRun(MemoryPlatform& platform, const WatchSettings& settings, Start start) {
  WatchedRun run;
  auto state = std::make_unique<CompilerState>(platform);
  state->rememberTokens = settings.rememberTokens;
  listen(*state, settings.observer);
  state->exactSizing = settings.exactSizing;
  state->output.byteCounter = settings.startCount;
  // Files that include each other several times over make a tree of includes; the pass's own
  // bound on the files it opens keeps each run short, and both passes still see the same files.
  state->directiveOpenLimit = kFuzzDirectiveOpens;
  run.exitCode = start(*state);
  if (run.exitCode >= 0) return run;
  bool more = true;
  while (more) {
    size_t before = platform.stderrBytes().size();
    more = runPass(*state);
    run.passDiagnostics.push_back(platform.stderrBytes().substr(before));
  }
  run.exitCode = endRun(*state);
  run.bytesCounted = state->output.byteCounter;
  run.usedLabels = state->labels.used();
  return run;
}

// The library's compile of `source`, its messages written.
inline WatchedRun compileWatched(MemoryPlatform& platform, const CompileSource& source,
                                 const WatchSettings& settings = {}) {
  struct Kept final : DisplaySink {
    void take(const uint8_t* bytes, size_t size) override {
      text.append(reinterpret_cast<const char*>(bytes), size);
    }
    std::string text;
  } display;
  CompileRequest request;
  request.source = source;
  request.display = &display;
  request.writeMessages = true;
  WatchedRun run = watchRun(platform, settings,
                            [&](CompilerState& state) { return startCompile(state, request); });
  run.display = std::move(display.text);
  return run;
}

// irtc's run over the command tail `tail`.
inline WatchedRun compileTail(MemoryPlatform& platform, std::string_view tail,
                              const WatchSettings& settings = {}) {
  return watchRun(platform, settings, [&](CompilerState& state) {
    return startRun(state, reinterpret_cast<const uint8_t*>(tail.data()), tail.size());
  });
}

inline CompileSource namedSource(std::string_view name) {
  CompileSource source;
  source.name = name;
  return source;
}

// Splits fuzz data into at most `most` pieces at each "@@@\n".
inline std::vector<std::string> splitPieces(const uint8_t* data, size_t size, size_t most) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < most) {
    size_t at = all.find("@@@\n");
    if (at == std::string_view::npos) break;
    pieces.emplace_back(all.substr(0, at));
    all.remove_prefix(at + 4);
  }
  pieces.emplace_back(all);
  return pieces;
}

}  // namespace irtl::compiler
