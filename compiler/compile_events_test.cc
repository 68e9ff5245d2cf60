// What an observer of a compilation is told of the compiler's warnings and of the fatal message
// that ends a run: each as the line the compiler writes, and the standard error stream the same
// whether anyone listens or not.
#include "compiler/compile_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_for_test.h"

namespace irtl::compiler::test {
namespace {

class Lines final : public CompileObserver {
 public:
  explicit Lines(bool places) : places_(places) {}
  bool needsPlaces() const override { return places_; }
  void warningWritten(const SourcePosition& at, CompileWarning warning,
                      std::string_view line) override {
    warnings.push_back(std::to_string(static_cast<int>(warning)) + " " + std::string(line));
    lines.push_back(at.line);
  }
  void runFailed(std::string_view message) override { failures.push_back(std::string(message)); }

  std::vector<std::string> warnings;
  std::vector<uint64_t> lines;
  std::vector<std::string> failures;

 private:
  bool places_;
};

struct Observed {
  Outcome plain;     // the run without an observer
  Outcome observed;  // the same run, observed
};

Observed compileObserved(const std::string& source, Lines& lines, size_t allocations = 100) {
  Observed runs;
  for (bool observe : {false, true}) {
    MemoryPlatform platform;
    platform.failAllocationsAfter(allocations);
    platform.addFile("in.irt", source);
    std::string_view tail = "in.irt out.bin";
    const auto* bytes = reinterpret_cast<const uint8_t*>(tail.data());
    int code = observe ? runCompiler(platform, bytes, tail.size(), lines)
                       : runCompiler(platform, bytes, tail.size());
    (observe ? runs.observed : runs.plain) = outcomeOf(platform, code, kOutputName);
  }
  return runs;
}

TEST(CompileEvents, EachWarningAsItsLineInEveryPassThatWritesIt) {
  for (bool places : {true, false}) {
    SCOPED_TRACE(places ? "with places" : "without places");
    Lines lines(places);
    const std::string source = "[7 cls \a]\n[include \anone][/x]" + pattern(100000) + "[/y][/x]";
    Observed runs = compileObserved(source, lines);
    EXPECT_EQ(runs.observed.messages, runs.plain.messages);
    EXPECT_EQ(runs.observed.output, runs.plain.output);
    const std::vector<std::string> pass = {
        "0 Warning: Unrecognized token: `[7 cls \a]'",
        "1 \anone: Cannot open INCLUDE file.",
    };
    std::vector<std::string> expected = pass;
    expected.push_back("3 y: Label position beyond 99999.");  // once: the sizing pass records
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(lines.warnings, expected);
    if (places) {
      EXPECT_EQ(lines.lines, (std::vector<uint64_t>{1, 2, 2, 1, 2}));
    }
    EXPECT_TRUE(lines.failures.empty());
  }
}

TEST(CompileEvents, LabelMemoryAndTheFatalMessage) {
  Lines lines(true);
  Observed runs = compileObserved("[a][b]", lines, 0);
  EXPECT_EQ(runs.observed.messages, runs.plain.messages);
  EXPECT_EQ(lines.warnings,
            (std::vector<std::string>{"2 Not enough memory to process all labels.",
                                      "2 Not enough memory to process all labels.",
                                      "2 Not enough memory to process all labels.",
                                      "2 Not enough memory to process all labels."}));

  Lines failed(false);
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(5000, 'a') + "[7 cls]");
  platform.failRead("in.irt", 100);
  std::string_view tail = "in.irt out.bin";
  EXPECT_EQ(
      runCompiler(platform, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), failed),
      kExitReadError);
  EXPECT_EQ(failed.failures, (std::vector<std::string>{"irtc: Read error . . . Aborting."}));
  EXPECT_TRUE(failed.warnings.empty()) << "nothing is told once the run has ended";

  Lines missing(true);
  MemoryPlatform none;
  std::string_view gone = "gone.irt";
  runCompiler(none, reinterpret_cast<const uint8_t*>(gone.data()), gone.size(), missing);
  EXPECT_EQ(missing.failures,
            (std::vector<std::string>{"irtc: Input file not found . . . Aborting."}));
}

}  // namespace
}  // namespace irtl::compiler::test
