// In-process micro-benchmarks of the compiler, the translator and the screens over the in-memory
// platform.
// Inputs come from the same generators as the gen_inputs program and are made before timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/inputs.h"
#include "compiler/irtc.h"
#include "platform/memory_platform.h"
#include "translator/bin2irtl.h"
#include "viewer/irtlview.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr char kCompileTail[] = "in.irt out.bin";

// Compiles `source` as in.irt into out.bin once per iteration; the platform (and so the output
// file's storage) is kept across iterations.
void compileLoop(benchmark::State& state, std::string source) {
  const int64_t size = static_cast<int64_t>(source.size());
  irtl::MemoryPlatform platform;
  platform.addFile("in.irt", std::move(source));
  for (auto _ : state) {
    const int code = irtl::runCompiler(platform, reinterpret_cast<const uint8_t*>(kCompileTail),
                                       sizeof kCompileTail - 1);
    if (code != irtl::kExitCompleted) {
      state.SkipWithError("irtc did not complete");
      break;
    }
    benchmark::DoNotOptimize(platform.file("out.bin"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  const std::string* output = platform.file("out.bin");
  state.counters["out_bytes"] = static_cast<double>(output != nullptr ? output->size() : 0);
}

// The scan loop: plain text with runs of equal bytes and no tokens.
void BM_CompileArt(benchmark::State& state) {
  compileLoop(state, irtl::bench::artText(static_cast<uint64_t>(state.range(0)) * kMiB));
}
BENCHMARK(BM_CompileArt)->Arg(4)->ArgName("MiB")->Unit(benchmark::kMillisecond);

// The token scanner and the keyword lookup.
void BM_CompileTokens(benchmark::State& state) {
  compileLoop(state, irtl::bench::tokenText(static_cast<uint64_t>(state.range(0)) * kMiB));
}
BENCHMARK(BM_CompileTokens)->Arg(4)->ArgName("MiB")->Unit(benchmark::kMillisecond);

// The label store: N labels defined once and referenced twice. Items are labels.
void BM_CompileLabels(benchmark::State& state) {
  const uint64_t count = static_cast<uint64_t>(state.range(0));
  compileLoop(state, irtl::bench::labelText(count));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CompileLabels)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("labels")
    ->Unit(benchmark::kMillisecond);

// Byte formatting of the translator over random bytes.
void BM_TranslateRandom(benchmark::State& state) {
  std::string input = irtl::bench::randomBytes(static_cast<uint64_t>(state.range(0)) * kMiB);
  const int64_t size = static_cast<int64_t>(input.size());
  irtl::MemoryPlatform platform;
  platform.addFile("in.bin", std::move(input));
  const char* const argv[] = {"bin2irtl", "in.bin", "out.irt"};
  for (auto _ : state) {
    const int code = irtl::runTranslator(platform, 3, argv);
    if (code != irtl::kTranslatorDone) {
      state.SkipWithError("bin2irtl did not finish");
      break;
    }
    benchmark::DoNotOptimize(platform.file("out.irt"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  const std::string* output = platform.file("out.irt");
  state.counters["out_bytes"] = static_cast<double>(output != nullptr ? output->size() : 0);
}
BENCHMARK(BM_TranslateRandom)->Arg(4)->ArgName("MiB")->Unit(benchmark::kMillisecond);

// Shows `input` as the named file with irtlview's `options` (plain text to the standard output).
void viewLoop(benchmark::State& state, const char* name, std::string input, const char* option) {
  const int64_t size = static_cast<int64_t>(input.size());
  irtl::MemoryPlatform platform;
  platform.addFile(name, std::move(input));
  const char* const argv[] = {"irtlview", "--text", option, name};
  for (auto _ : state) {
    if (irtl::runViewer(platform, 4, argv) != irtl::kViewed) {
      state.SkipWithError("irtlview did not finish");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

// Scrolling: line feeds as repeats (0x19 0x0A 0x7F), far past the most rows the screen holds.
// Past the fixed cost of showing the 65,536 rows, the time grows in step with the count.
void BM_ViewScrolling(benchmark::State& state) {
  std::string feeds;
  for (int64_t i = 0; i < state.range(0); ++i) feeds += "\x19\n\x7F";
  viewLoop(state, "in.bin", std::move(feeds), "--");
}
BENCHMARK(BM_ViewScrolling)->Arg(640)->Arg(6400)->Unit(benchmark::kMillisecond);

// The ANSI screen scrolling: line feeds past its most rows, shown through irtlview --ansi-in.
void BM_AnsiScrolling(benchmark::State& state) {
  viewLoop(state, "in.ans", std::string(static_cast<size_t>(state.range(0)), '\n'), "--ansi-in");
}
BENCHMARK(BM_AnsiScrolling)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
