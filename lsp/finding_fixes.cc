#include "lsp/finding_fixes.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "checker/findings.h"
#include "lsp/features.h"
#include "lsp/pc_text.h"
#include "screen/cp437.h"

namespace irtl::lsp {

namespace {

using checker::FindingKind;

// The lower case of each byte, and whether a byte has a letter of another case beside it: from
// the characters the PC shows, whose capitals beyond ASCII are Latin-1's and Greek's (the small
// letter 0x20 after its capital).
struct PcCases {
  std::array<uint8_t, 256> lower{};
  std::array<bool, 256> paired{};
};

const PcCases& pcCases() {
  static const PcCases cases = [] {
    PcCases made;
    for (unsigned byte = 0; byte < 256; ++byte) made.lower[byte] = static_cast<uint8_t>(byte);
    for (unsigned byte = 0; byte < 256; ++byte) {
      uint32_t point = byte < 0x80 ? byte : screen::glyphCodePoint(static_cast<uint8_t>(byte));
      bool capital = (point >= 'A' && point <= 'Z') ||
                     (point >= 0xC0 && point <= 0xDE && point != 0xD7) ||
                     (point >= 0x391 && point <= 0x3A9 && point != 0x3A2);
      uint8_t small = 0;
      if (!capital) continue;
      if (point < 0x80) {
        small = static_cast<uint8_t>(point + 0x20);
      } else if (!screen::pcGlyphFor(point + 0x20, &small)) {
        continue;
      }
      made.lower[byte] = small;
      made.paired[byte] = made.paired[small] = true;
    }
    return made;
  }();
  return cases;
}

// Whether a name holds a PC letter beyond ASCII that has another case: only such a name can
// be another label's name in another case, since the compiler folds A to Z itself.
bool hasOtherCases(std::string_view name) {
  const PcCases& cases = pcCases();
  for (char byte : name) {
    auto value = static_cast<uint8_t>(byte);
    if (value >= 0x80 && cases.paired[value]) return true;
  }
  return false;
}

std::string quotedText(std::string_view bytes) {
  return "'" + textOfBytes(bytes) + "'";
}

// Edits that put `text` in place of each word of `token` that names the label `name` in the
// role the finding concerns.
std::vector<FileEdit> labelWordEdits(const Analysis& analysis, const IndexedToken& token,
                                     const Finding& finding, std::string_view text) {
  std::vector<FileEdit> edits;
  for (const IndexedWord& word : token.words) {
    if (!word.isLabel() || labelOf(analysis, word) != finding.label) continue;
    bool definition = word.taken == WordTaken::kLabelDefinition;
    if ((finding.role == LabelRole::kDefinition && !definition) ||
        (finding.role == LabelRole::kReference && definition)) {
      continue;
    }
    edits.push_back(FileEdit{word.start, word.end, std::string(text)});
  }
  return edits;
}

const Keyword& keywordOf(const IndexedWord& word) {
  return *word.keyword;
}

std::string_view nameOf(const Keyword& keyword) {
  return std::string_view(keyword.name, keyword.length);
}

// A token of two colours and "on" in an order that is no colour phrase: the colour after "on"
// is the background ([on blue white] is white on blue), or, with "on" last, the second colour
// is ([white blue on]).
bool reorderedPhrase(const IndexedToken& token, FileEdit& edit) {
  if (token.taken != TokenTaken::kUnrecognised || token.openEnded() || token.words.size() != 3) {
    return false;
  }
  const std::vector<IndexedWord>& words = token.words;
  size_t on = 3;
  for (size_t i = 0; i < 3; ++i) {
    if (words[i].isKeyword(KeywordGroup::kOn)) {
      if (on != 3) return false;
      on = i;
    } else if (!words[i].isKeyword(KeywordGroup::kColour)) {
      return false;
    }
  }
  if (on == 3 || on == 1) return false;
  const IndexedWord& foreground = on == 0 ? words[2] : words[0];
  const IndexedWord& background = words[1];
  edit.start = words[0].start;
  edit.end = words[2].end;
  edit.text = std::string(nameOf(keywordOf(foreground))) + " on " +
              std::string(nameOf(keywordOf(background)));
  return true;
}

// The edit that makes a directive name `name` in place of the file it names: its file-name
// word becomes `name`, or, with none ([include] names "include"), `name` follows the keyword.
FileEdit directiveNameEdit(const IndexedWord& word, const std::string& name) {
  if (word.taken == WordTaken::kFileName) return FileEdit{word.start, word.end, name};
  return FileEdit{word.end, word.end, " " + name};
}

class Fixer {
 public:
  Fixer(Analysis& analysis, std::string_view source) : analysis_(analysis), source_(source) {}

  void fix(uint32_t index) {
    const Finding& finding = analysis_.findings[index];
    const CompilePlace& place = finding.place;
    IndexedToken token;
    // The editor is offered the fixes of a document's own text.
    if (place.file != 0 || analysis_.tokens.empty() ||
        !analysis_.tokens[0].tokenStartingAt(place.offset, token)) {
      return;
    }
    switch (finding.kind) {
      case FindingKind::kNearKeyword: {
        std::string_view keyword = checker::nearKeyword(finding.label);
        if (keyword.empty()) return;
        add(index, token, "Change " + quotedText(finding.label) + " to " + quotedText(keyword),
            labelWordEdits(analysis_, token, finding, keyword));
        return;
      }
      case FindingKind::kToken: {
        FileEdit edit;
        if (!reorderedPhrase(token, edit)) return;
        std::string title = "Write the colour phrase as " + quotedText(edit.text);
        add(index, token, std::move(title), {std::move(edit)});
        return;
      }
      case FindingKind::kOtherFile: {
        const IndexedWord* word = directiveFile(token);
        if (finding.nameFromBase.empty() || word == nullptr) return;
        add(index, token,
            "Change " + quotedText(wordText(source_, *word)) + " to " +
                quotedText(finding.nameFromBase) + ", the file beside the source",
            {directiveNameEdit(*word, finding.nameFromBase)});
        return;
      }
      case FindingKind::kNeverDefined: {
        if (!hasOtherCases(finding.label) || finding.label.find('\0') != std::string::npos) {
          return;
        }
        auto found = definedByCase().find(pcLowerCase(finding.label));
        if (found == definedByCase().end()) return;
        for (const std::string* defined : found->second) {
          add(index, token,
              "Change " + quotedText(finding.label) + " to " + quotedText(*defined) +
                  ", the label that is defined",
              labelWordEdits(analysis_, token, finding, *defined));
        }
        return;
      }
      default:
        return;
    }
  }

 private:
  // Adds the fix whose `edits` change `token`, unless they would make it over-long.
  void add(uint32_t finding, const IndexedToken& token, std::string title,
           std::vector<FileEdit> edits) {
    if (edits.empty()) return;
    uint64_t stored = storedTokenLength(source_, token);
    for (const FileEdit& edit : edits) {
      stored = stored - storedLength(source_, edit.start, edit.end) + edit.text.size();
    }
    if (stored > kLongestTokenText) return;
    analysis_.fixes.push_back(FindingFix{finding, std::move(title), std::move(edits)});
  }

  // The defined labels whose names hold letters of another case, by their names in lower case;
  // made when first asked for.
  const std::unordered_map<std::string, std::vector<const std::string*>>& definedByCase() {
    if (!indexed_) {
      indexed_ = true;
      for (const auto& [name, facts] : analysis_.labels) {
        if (!facts.definitions.empty() && hasOtherCases(name)) {
          definedByCase_[pcLowerCase(name)].push_back(&name);
        }
      }
    }
    return definedByCase_;
  }

  Analysis& analysis_;
  std::string_view source_;
  bool indexed_ = false;
  std::unordered_map<std::string, std::vector<const std::string*>> definedByCase_;
};

}  // namespace

std::string pcLowerCase(std::string_view name) {
  const PcCases& cases = pcCases();
  std::string lower(name);
  for (char& byte : lower) byte = static_cast<char>(cases.lower[static_cast<uint8_t>(byte)]);
  return lower;
}

void addFindingFixes(Analysis& analysis, std::string_view source) {
  Fixer fixer(analysis, source);
  for (uint32_t i = 0; i < analysis.findings.size(); ++i) {
    switch (analysis.findings[i].kind) {
      case FindingKind::kNearKeyword:
      case FindingKind::kToken:
      case FindingKind::kNeverDefined:
      case FindingKind::kOtherFile:
        fixer.fix(i);
        break;
      default:
        break;
    }
  }
}

}  // namespace irtl::lsp
