#include "checker/findings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "language/keyword_table.h"

namespace irtl::checker {

namespace {

bool withinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);  // one byte changed
  return a.substr(i) == b.substr(i + 1);                                // one byte added
}

std::string quoted(std::string_view name) {
  return "'" + shownText(name) + "'";
}

const char* problemText(TokenProblem problem) {
  switch (problem) {
    case TokenProblem::kKeywordNotFirst:
      return "only the first word of a token may be a keyword";
    case TokenProblem::kColourMisplaced:
      return "a colour stands first, or third after a first colour";
    case TokenProblem::kOnMisplaced:
      return "\"on\" stands only second, after a colour";
    case TokenProblem::kOnWithoutBackground:
      return "\"on\" without a background colour after it";
    case TokenProblem::kCutShort:
      return "the file ends inside the token";
    case TokenProblem::kOverLong:
      return "the token is longer than 255 bytes";
    default:
      return "the token means nothing";
  }
}

}  // namespace

std::string shownText(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string_view nearKeyword(std::string_view word) {
  if (word.size() < 3) return {};
  for (const Keyword& keyword : keywordTable()) {
    std::string_view name(keyword.name, keyword.length);
    if (name.size() >= 3 && withinOneEdit(word, name)) return name;
  }
  return {};
}

FindingCollector::Place FindingCollector::placeOf(const SourcePosition& at) {
  std::string file(at.file);
  fileOrder_.emplace(file, fileOrder_.size());
  return Place{file, at.offset, at.line, at.column};
}

void FindingCollector::add(const Place& place, Severity severity, std::string text) {
  Finding finding;
  finding.file = place.file;
  finding.offset = place.offset;
  finding.line = place.line;
  finding.column = place.column;
  finding.severity = severity;
  finding.text = std::move(text);
  finding.fileOrder = fileOrder_.at(place.file);
  finding.sequence = findings_.size();
  findings_.push_back(std::move(finding));
}

void FindingCollector::unrecognisedToken(const SourcePosition& at, TokenProblem problem,
                                         std::string_view text) {
  if (!listening_) return;
  std::string shown = shownText(text.substr(0, 60));
  if (text.size() > 60) shown += "...";
  add(placeOf(at), Severity::kWarning,
      "unrecognised token [" + shown + " (" + problemText(problem) + ")");
}

void FindingCollector::fileNotOpened(const SourcePosition& at, std::string_view name,
                                     OpenProblem problem) {
  if (!listening_) return;
  std::string text = "cannot open " + quoted(name);
  switch (problem) {
    case OpenProblem::kTooDeep:
      text += ": more than 32 include and copy files are open at once";
      break;
    case OpenProblem::kAlreadyOpen:
      text += ": it is already open, in the chain of includes that leads here";
      break;
    case OpenProblem::kTooMany:
      text += ": the pass has opened 65536 include and copy files already";
      break;
    default:
      text = "cannot open include or copy file " + quoted(name);
      break;
  }
  add(placeOf(at), Severity::kWarning, std::move(text));
}

void FindingCollector::noteNearKeyword(const Place& place, std::string_view name) {
  std::string_view keyword = nearKeyword(name);
  if (keyword.empty()) return;
  add(place, Severity::kNote,
      quoted(name) + " is no keyword and becomes a label; did you mean " + quoted(keyword) + "?");
}

void FindingCollector::labelDefined(const SourcePosition& at, std::string_view name,
                                    uint64_t position, bool fits) {
  if (!listening_) return;
  Place place = placeOf(at);
  Label& label = labels_[std::string(name)];
  noteNearKeyword(place, name);
  if (label.defined) {
    add(place, Severity::kWarning,
        "label " + quoted(name) + " is defined again; the first definition at line " +
            std::to_string(label.definition.line) + " of " + label.definition.file + " wins");
    return;
  }
  label.defined = true;
  label.definition = place;
  if (!fits) {
    add(place, Severity::kWarning,
        "label " + quoted(name) + " is defined at position " + std::to_string(position) +
            ", which five digits cannot hold: its references write ?????");
  }
}

void FindingCollector::labelReferenced(const SourcePosition& at, std::string_view name) {
  if (!listening_) return;
  Place place = placeOf(at);
  Label& label = labels_[std::string(name)];
  label.referenced = true;
  label.references.push_back(place);
  noteNearKeyword(place, name);
}

void FindingCollector::labelMemoryExhausted(const SourcePosition& at) {
  if (!listening_) return;
  add(placeOf(at), Severity::kError, "not enough memory to process all labels");
}

std::vector<Finding> FindingCollector::finish() {
  for (const auto& [name, label] : labels_) {
    if (!label.defined) {
      for (const Place& place : label.references) {
        add(place, Severity::kWarning,
            "reference to label " + quoted(name) + ", which is never defined: it writes ?????");
      }
    } else if (!label.referenced && reportAll_) {
      add(label.definition, Severity::kNote,
          "label " + quoted(name) + " is defined but never referenced");
    }
  }
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    if (a.fileOrder != b.fileOrder) return a.fileOrder < b.fileOrder;
    if (a.offset != b.offset) return a.offset < b.offset;
    return a.sequence < b.sequence;
  });
  return findings_;
}

}  // namespace irtl::checker
