// Shared by the tests and the fuzzer: the SAUCE record a source keeps, read back as irtlview
// --source reads it (the source compiled in memory, the comment tokens at its start handed to
// the reader as the compiler tells them), and held to the record it was written from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ansi/sauce.h"
#include "ansi/sauce_in_source.h"
#include "compiler/compile.h"
#include "platform/memory_platform.h"

namespace irtl::ansi {

struct SauceReadBack {
  bool completed = false;  // the compile ran to its end
  bool warned = false;     // the compiler gave a warning
  std::string display;     // the display file
  Sauce sauce;
  std::vector<std::string> problems;  // of the tokens not taken whole
  size_t longest = 0;                 // the most bytes a comment token collected, "]" included
};

class SauceTokens final : public CompileObserver, public DisplaySink {
 public:
  explicit SauceTokens(SauceReadBack& back) : back_(back) {}
  bool needsTokens() const override { return true; }
  bool stillNeedsTokens(uint64_t position) override { return atSauceStart(position); }
  void tokenTaken(const TokenEvent& token) override {
    if (token.taken != TokenTaken::kComment || token.depth != 0) return;
    back_.longest = std::max(back_.longest, token.text.size());
    std::string problem;
    SauceToken read = readSauceToken(reader, token.text, token.overLong, problem);
    if (read == SauceToken::kCut || read == SauceToken::kLeft) back_.problems.push_back(problem);
  }
  void warningWritten(const SourcePosition&, CompileWarning, std::string_view) override {
    back_.warned = true;
  }
  void take(const uint8_t* bytes, size_t size) override {
    back_.display.append(reinterpret_cast<const char*>(bytes), size);
  }

  SauceReader reader;

 private:
  SauceReadBack& back_;
};

inline SauceReadBack readSauceBack(MemoryPlatform& platform, std::string_view name) {
  SauceReadBack back;
  SauceTokens tokens(back);
  CompileRequest request;
  request.source.name = name;
  request.observer = &tokens;
  request.display = &tokens;
  back.completed = compile(platform, request).outcome == CompileOutcome::kCompleted;
  back.sauce = std::move(tokens.reader.sauce);
  return back;
}

inline SauceReadBack readSauceBack(std::string_view source) {
  MemoryPlatform platform;
  platform.addFile("in.irt", std::string(source));
  return readSauceBack(platform, "in.irt");
}

// The first field in which the record read back differs from what the source of `original`
// keeps (its text fields and comment lines; its flags and font where it is of character art or
// binary text; the iCE colours of its format, `formatIce`), or "" when none does.
inline std::string sauceDifference(const Sauce& back, const Sauce& original, bool formatIce) {
  bool textArt = isTextArtRecord(original);
  auto text = [&](const std::string& field) { return original.present ? field : std::string(); };
  if (back.title != text(original.title)) return "title";
  if (back.author != text(original.author)) return "author";
  if (back.group != text(original.group)) return "group";
  if (back.date != text(original.date)) return "date";
  if (back.font != (textArt ? original.font : std::string())) return "font";
  uint8_t flags = static_cast<uint8_t>((textArt ? original.flags : 0) | (formatIce ? 1 : 0));
  if (back.flags != flags || back.ice != ((flags & 1) != 0)) return "flags";
  if (back.comments != (original.present ? original.comments : std::vector<std::string>())) {
    return "comments";
  }
  if (back.commentLines != back.comments.size()) return "the count of comment lines";
  return {};
}

}  // namespace irtl::ansi
