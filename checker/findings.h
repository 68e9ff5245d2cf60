// What a check finds, collected from one compilation of the source and then put in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_events.h"

namespace irtl::checker {

enum class Severity : uint8_t { kNote, kWarning, kError };

struct Finding {
  std::string file;
  uint64_t offset = 0;
  uint64_t line = 1;
  uint64_t column = 1;
  Severity severity = Severity::kWarning;
  std::string text;
  size_t fileOrder = 0;  // files in the order the compilation first met them
  size_t sequence = 0;   // findings at one place keep the order they were found in
};

// Listens to the first pass (the second meets the same things again) and keeps every finding
// once. `reportAll` adds the notes on labels that are never referenced.
class FindingCollector final : public CompileObserver {
 public:
  explicit FindingCollector(bool reportAll) : reportAll_(reportAll) {}

  void passStarted(int pass) override { listening_ = pass == 1; }
  void unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                         std::string_view text) override;
  void fileNotOpened(const SourcePosition& at, std::string_view name, OpenProblem problem) override;
  void labelDefined(const SourcePosition& at, std::string_view name, uint64_t position,
                    bool fits) override;
  void labelReferenced(const SourcePosition& at, std::string_view name) override;
  void labelMemoryExhausted(const SourcePosition& at) override;

  // The findings sorted by file and position, the label findings that need the whole source
  // included.
  std::vector<Finding> finish();

 private:
  struct Place {
    std::string file;
    uint64_t offset, line, column;
  };
  struct Label {
    bool defined = false;
    bool referenced = false;
    Place definition;
    std::vector<Place> references;
  };

  Place placeOf(const SourcePosition& at);
  void add(const Place& place, Severity severity, std::string text);
  void noteNearKeyword(const Place& place, std::string_view name);

  bool reportAll_;
  bool listening_ = false;
  std::map<std::string, size_t> fileOrder_;
  std::map<std::string, Label> labels_;
  std::vector<Finding> findings_;
};

// The keyword one edit away from `word` (a letter changed, added or dropped), or empty.
std::string_view nearKeyword(std::string_view word);

// The bytes of a source made readable on one line: printable ASCII as it stands, others as \xHH.
std::string shownText(std::string_view bytes);

}  // namespace irtl::checker
