// Writes the editor support for IRTL from the compiler's keyword table, so that the highlighting
// can never drift from what the compiler accepts:
//
//   OUTDIR/vim/syntax/irtl.vim      Vim syntax file
//   OUTDIR/vim/ftdetect/irtl.vim    Vim file-type detection for *.irt
//   OUTDIR/irtl.tmLanguage.json     TextMate grammar
//   OUTDIR/tests/keywords.irt, OUTDIR/tests/keyword_checks.txt
//                                   every keyword, and the syntax groups Vim must give them
//
// Usage: gen_editor_files OUTDIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "language/keyword_table.h"

namespace {

using irtl::KeywordGroup;

// How one keyword group is shown: its Vim syntax group, the standard Vim group it is linked to,
// and its TextMate scope.
struct GroupStyle {
  const char* vimGroup;
  const char* vimLink;
  const char* scope;
};

GroupStyle styleOf(KeywordGroup group) {
  switch (group) {
    case KeywordGroup::kColour:
      return {"irtlColour", "Type", "support.constant.colour.irtl"};
    case KeywordGroup::kOn:
      return {"irtlOn", "Operator", "keyword.operator.on.irtl"};
    case KeywordGroup::kGroup16:
      return {"irtlGroup16", "Statement", "keyword.other.group16.irtl"};
    case KeywordGroup::kPlainCode:
      return {"irtlPlainCode", "Special", "constant.character.control.irtl"};
    case KeywordGroup::kGroup06:
      return {"irtlGroup06", "Identifier", "variable.language.group06.irtl"};
    case KeywordGroup::kGroup0F:
      return {"irtlGroup0F", "Keyword", "keyword.control.group0f.irtl"};
    case KeywordGroup::kGroup10:
      return {"irtlGroup10", "Function", "support.function.group10.irtl"};
    case KeywordGroup::kGroup10L:
      return {"irtlGroup10L", "Function", "support.function.group10l.irtl"};
    case KeywordGroup::kGroup10B:
      return {"irtlGroup10B", "Function", "support.function.group10b.irtl"};
    case KeywordGroup::kGroup10Q:
      return {"irtlGroup10Q", "Function", "support.function.group10q.irtl"};
    case KeywordGroup::kGroup10X:
      return {"irtlGroup10X", "Function", "support.function.group10x.irtl"};
    case KeywordGroup::kGroupPercent:
      return {"irtlGroupPercent", "Macro", "support.type.format.irtl"};
    case KeywordGroup::kDirective:
      return {"irtlDirective", "Include", "keyword.control.directive.irtl"};
    case KeywordGroup::kComment:
      return {"irtlComment", "Comment", "comment.block.irtl"};
  }
  return {"irtlUnknown", "Error", "invalid.irtl"};
}

// The groups that a first word selects as a command (colours, "on", directives and comments
// have rules of their own), in table order.
const std::vector<KeywordGroup>& commandGroups() {
  static const std::vector<KeywordGroup> groups = {
      KeywordGroup::kGroup16,     KeywordGroup::kPlainCode, KeywordGroup::kGroup06,
      KeywordGroup::kGroup0F,     KeywordGroup::kGroup10,   KeywordGroup::kGroup10L,
      KeywordGroup::kGroup10B,    KeywordGroup::kGroup10Q,  KeywordGroup::kGroup10X,
      KeywordGroup::kGroupPercent};
  return groups;
}

// The names of a group's keywords, longest first so that no alternative hides a longer one.
std::vector<std::string> wordsOf(KeywordGroup group) {
  std::vector<std::string> words;
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    if (keyword.group == group) words.emplace_back(keyword.name, keyword.length);
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return words;
}

std::vector<std::string> allWords() {
  std::vector<std::string> words;
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    words.emplace_back(keyword.name, keyword.length);
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return words;
}

std::string join(const std::vector<std::string>& words, std::string_view separator) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

// ---- Vim ----------------------------------------------------------------------------------

// Pattern pieces (Vim "magic" syntax). A word ends at a blank, a TAB, a CR, "]" or the line end;
// the first word of a token follows its "[" and any blanks and "/" marks.
constexpr std::string_view kVimWordEnd = R"(\%([ \t\r\]]\|$\)\@=)";
constexpr std::string_view kVimFirstWord = R"(\%(\[\_[ \t\r/]*\)\@<=)";

std::string vimAlternatives(const std::vector<std::string>& words) {
  return R"(\%()" + join(words, R"(\|)") + R"(\))";
}

std::string vimSyntax() {
  const std::string colours = vimAlternatives(wordsOf(KeywordGroup::kColour));
  const std::string on = vimAlternatives(wordsOf(KeywordGroup::kOn));
  const std::string directives = vimAlternatives(wordsOf(KeywordGroup::kDirective));
  const std::string comment = vimAlternatives(wordsOf(KeywordGroup::kComment));
  const std::string wordEnd(kVimWordEnd);
  const std::string firstWord(kVimFirstWord);

  std::string commands;
  std::string links;
  for (KeywordGroup group : commandGroups()) {
    GroupStyle style = styleOf(group);
    commands += std::string("syn match ") + style.vimGroup + " contained \"" + firstWord +
                vimAlternatives(wordsOf(group)) + wordEnd + "\"\n";
  }
  std::string commandNames;
  for (KeywordGroup group : commandGroups())
    commandNames += std::string(",") + styleOf(group).vimGroup;
  for (KeywordGroup group :
       {KeywordGroup::kColour, KeywordGroup::kOn, KeywordGroup::kGroup16, KeywordGroup::kPlainCode,
        KeywordGroup::kGroup06, KeywordGroup::kGroup0F, KeywordGroup::kGroup10,
        KeywordGroup::kGroup10L, KeywordGroup::kGroup10B, KeywordGroup::kGroup10Q,
        KeywordGroup::kGroup10X, KeywordGroup::kGroupPercent, KeywordGroup::kDirective,
        KeywordGroup::kComment}) {
    GroupStyle style = styleOf(group);
    links += std::string("hi def link ") + style.vimGroup + " " + style.vimLink + "\n";
  }
  const std::string inWords = "irtlMisplaced,irtlNumber,irtlColourPhrase" + commandNames;

  std::string out;
  out += R"(" Vim syntax file
" Language:  IRTL source (compiled by irtc into display files)
" Generated by gen_editor_files from the compiler's keyword table: do not edit.
"
" Syntax groups: irtlColour, irtlOn (inside irtlColourPhrase), one group per command keyword
" group (irtlGroup16, irtlPlainCode, irtlGroup06, irtlGroup0F, irtlGroup10, irtlGroup10L,
" irtlGroup10B, irtlGroup10Q, irtlGroup10X, irtlGroupPercent), irtlDirective with
" irtlFileName, irtlComment, irtlNumber, irtlLabelDef, irtlDefineMark, irtlLabel (a reference),
" irtlMisplaced (a keyword after the first word), irtlBracket and irtlLiteralBracket ("[[").
" Text outside tokens is plain.

if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syn case ignore
" Tokens and comments may span any number of lines.
syn sync fromstart

" Words inside a token (later definitions win where two start at the same byte).
syn match irtlLabel contained "[^ \t\r/\]]\+)" +
         wordEnd + R"("
syn match irtlFileName contained "[^ \t\r\]]\+\ze[ \t\r]*\]"
" A "/" makes every label word after it in the token a definition.
syn region irtlDefinitions contained start="\%([^ \t\r\]/]*/\)\@=" end="\ze\]" contains=irtlDefineMark,irtlLabelDef,)" +
         inWords + R"(
syn match irtlLabelDef contained "[^ \t\r\]/][^ \t\r\]]*"
syn match irtlDefineMark contained "/"
syn match irtlMisplaced contained ")" +
         vimAlternatives(allWords()) + wordEnd + R"("
syn match irtlNumber contained "\d\+)" +
         wordEnd + R"("
" A colour phrase: a colour, optionally "on" and a background colour.
syn match irtlColourPhrase contained ")" +
         firstWord + colours + wordEnd + R"(\%(\_[ \t\r]\+)" + on + R"(\_[ \t\r]\+)" + colours +
         wordEnd + R"(\)\=" contains=irtlColour,irtlOn
syn match irtlColour contained ")" +
         colours + wordEnd + R"("
syn match irtlOn contained ")" +
         on + wordEnd + R"("
)";
  out += commands;
  out += std::string("syn match irtlDirective contained \"") + firstWord + directives + wordEnd +
         "\"\n";
  out += R"(
" The tokens themselves.
syn region irtlToken matchgroup=irtlBracket start="\[" end="\]" contains=irtlLabel,irtlDefinitions,)" +
         inWords + R"(
syn region irtlDirectiveToken matchgroup=irtlBracket start="\[\%(\_[ \t\r/]*)" +
         directives + wordEnd + R"(\)\@=" end="\]" contains=irtlFileName,irtlNumber,irtlDirective
syn region irtlComment start="\[\%(\_[ \t\r/]*)" +
         comment + wordEnd + R"(\)\@=" end="\]"
syn match irtlLiteralBracket "\[\["

hi def link irtlBracket Delimiter
hi def link irtlLiteralBracket SpecialChar
hi def link irtlNumber Number
hi def link irtlLabel Identifier
hi def link irtlLabelDef Label
hi def link irtlDefineMark Delimiter
hi def link irtlFileName String
hi def link irtlMisplaced Error
)";
  out += links;
  out += R"(
let b:current_syntax = "irtl"
let &cpo = s:cpo_save
unlet s:cpo_save
)";
  return out;
}

std::string vimFtdetect() {
  return "\" IRTL sources.\n"
         "autocmd BufRead,BufNewFile *.irt,*.IRT setfiletype irtl\n";
}

// ---- TextMate -----------------------------------------------------------------------------

// Pattern pieces (Oniguruma syntax; no look-behind, so that plain ECMAScript engines can read
// them too once "(?i:" is taken as "(?:").
constexpr std::string_view kTmWordEnd = R"((?=[ \t\r\n\]]|$))";

std::string tmAlternatives(const std::vector<std::string>& words) {
  return "((?i:" + join(words, "|") + "))";
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// The first word of a token, as the begin pattern of a token rule: capture 1 is the "[", 2 a
// colour, 3 "on", 4 the background colour, and 5 onwards one per command group.
std::string tmFirstWord() {
  const std::string wordEnd(kTmWordEnd);
  const std::string colours = tmAlternatives(wordsOf(KeywordGroup::kColour));
  std::string pattern = colours + wordEnd + R"((?:[ \t\r]+)" +
                        tmAlternatives(wordsOf(KeywordGroup::kOn)) + R"([ \t\r]+)" + colours +
                        wordEnd + ")?";
  for (KeywordGroup group : commandGroups()) {
    pattern += "|" + tmAlternatives(wordsOf(group)) + wordEnd;
  }
  return "(?:" + pattern + ")";
}

std::string tmCaptures(const std::string& bracketScope) {
  std::string out = "{\"1\": {\"name\": " + jsonString(bracketScope) + "}";
  out += ", \"2\": {\"name\": " + jsonString(styleOf(KeywordGroup::kColour).scope) + "}";
  out += ", \"3\": {\"name\": " + jsonString(styleOf(KeywordGroup::kOn).scope) + "}";
  out += ", \"4\": {\"name\": " + jsonString(styleOf(KeywordGroup::kColour).scope) + "}";
  int index = 5;
  for (KeywordGroup group : commandGroups()) {
    out += ", \"" + std::to_string(index++) + "\": {\"name\": " + jsonString(styleOf(group).scope) +
           "}";
  }
  return out + "}";
}

std::string tmGrammar() {
  const std::string wordEnd(kTmWordEnd);
  const std::string open = "punctuation.definition.token.begin.irtl";
  const std::string close = "punctuation.definition.token.end.irtl";
  const std::string endClose =
      "\"end\": \"\\\\]\", \"endCaptures\": {\"0\": {\"name\": " + jsonString(close) + "}}";
  std::string out;
  out += "{\n";
  out +=
      "  \"comment\": " +
      jsonString("Generated by gen_editor_files from the compiler's keyword table: do not edit.") +
      ",\n";
  out += "  \"name\": \"IRTL\",\n";
  out += "  \"scopeName\": \"source.irtl\",\n";
  out += "  \"fileTypes\": [\"irt\"],\n";
  out += "  \"patterns\": [\n";
  out += "    {\"include\": \"#literal-bracket\"},\n";
  out += "    {\"include\": \"#comment\"},\n";
  out += "    {\"include\": \"#directive\"},\n";
  out += "    {\"include\": \"#defining-token\"},\n";
  out += "    {\"include\": \"#token\"}\n";
  out += "  ],\n";
  out += "  \"repository\": {\n";
  out += "    \"literal-bracket\": {\"match\": " + jsonString(R"(\[\[)") +
         ", \"name\": \"constant.character.escape.bracket.irtl\"},\n";
  out += "    \"comment\": {\"begin\": " +
         jsonString(R"(\[(?=[ \t\r\n/]*)" + tmAlternatives(wordsOf(KeywordGroup::kComment)) +
                    wordEnd + ")") +
         ", \"end\": " + jsonString(R"(\])") +
         ", \"name\": " + jsonString(styleOf(KeywordGroup::kComment).scope) + "},\n";
  out +=
      "    \"directive\": {\"begin\": " +
      jsonString(R"((\[)[ \t\r/]*)" + tmAlternatives(wordsOf(KeywordGroup::kDirective)) + wordEnd) +
      ", \"beginCaptures\": {\"1\": {\"name\": " + jsonString(open) +
      "}, \"2\": {\"name\": " + jsonString(styleOf(KeywordGroup::kDirective).scope) + "}}, " +
      endClose + ", \"patterns\": [{\"include\": \"#number\"}, {\"match\": " +
      jsonString(R"([^ \t\r\n\]]+(?=[ \t\r\n]*\]))") +
      ", \"name\": \"string.unquoted.filename.irtl\"}]},\n";
  // A token whose first word follows a "/": every label in it is a definition.
  out += "    \"defining-token\": {\"begin\": " +
         jsonString(R"((\[)(?=[ \t\r]*/)(?:[ \t\r]*/[ \t\r/]*)" + tmFirstWord() + ")?") +
         ", \"beginCaptures\": " + tmCaptures(open) + ", " + endClose +
         ", \"patterns\": [{\"include\": \"#definitions-body\"}]},\n";
  out += "    \"token\": {\"begin\": " + jsonString(R"((\[)[ \t\r]*)" + tmFirstWord() + "?") +
         ", \"beginCaptures\": " + tmCaptures(open) + ", " + endClose +
         ", \"patterns\": [{\"include\": \"#definitions\"}, {\"include\": \"#number\"}, "
         "{\"include\": \"#misplaced\"}, {\"include\": \"#reference\"}]},\n";
  out += "    \"definitions\": {\"begin\": " + jsonString(R"((?=[^ \t\r\n\]/]*/))") +
         ", \"end\": " + jsonString(R"((?=\]))") +
         ", \"patterns\": [{\"include\": \"#definitions-body\"}]},\n";
  out +=
      "    \"definitions-body\": {\"patterns\": [{\"include\": \"#number\"}, "
      "{\"include\": \"#misplaced\"}, {\"match\": \"/\", \"name\": "
      "\"punctuation.definition.label.irtl\"}, {\"match\": " +
      jsonString(R"([^ \t\r\n\]/][^ \t\r\n\]]*)") + ", \"name\": \"entity.name.label.irtl\"}]},\n";
  out += "    \"number\": {\"match\": " + jsonString(R"([0-9]+)" + wordEnd) +
         ", \"name\": \"constant.numeric.irtl\"},\n";
  out += "    \"misplaced\": {\"match\": " + jsonString(tmAlternatives(allWords()) + wordEnd) +
         ", \"name\": \"invalid.illegal.misplaced.irtl\"},\n";
  out += "    \"reference\": {\"match\": " + jsonString(R"([^ \t\r\n\]/]+)" + wordEnd) +
         ", \"name\": \"variable.other.label.irtl\"}\n";
  out += "  }\n";
  out += "}\n";
  return out;
}

// A source holding every keyword of the table as the first word of a token (in mixed case)
// and after a first word, and the Vim syntax checks for it (see tests/vim_syntax_checks.txt):
// the Vim test reads them so that every keyword is checked, not only chosen ones.
void keywordChecks(const std::string& sourcePath, std::string& source, std::string& checks) {
  checks = "file " + sourcePath + "\n";
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    std::string name(keyword.name, keyword.length);
    std::string mixed = name;
    for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = static_cast<char>(mixed[i] - 'a' + 'A');
    std::string token;
    std::string group;
    switch (keyword.group) {
      case KeywordGroup::kOn:
        token = "[red " + mixed + " blue]";
        group = styleOf(keyword.group).vimGroup;
        checks += group + " [red |" + mixed + " blue]\n";
        break;
      case KeywordGroup::kComment:
        token = "[" + mixed + " text]";
        checks += std::string(styleOf(keyword.group).vimGroup) + " [|" + mixed + " text]\n";
        break;
      case KeywordGroup::kDirective:
        token = "[" + mixed + " file.irt]";
        checks += std::string(styleOf(keyword.group).vimGroup) + " [|" + mixed + " file.irt]\n";
        checks += "irtlFileName [" + mixed + " |file.irt]\n";
        break;
      default:
        token = "[" + mixed + "]";
        checks += std::string(styleOf(keyword.group).vimGroup) + " [|" + mixed + "]\n";
        break;
    }
    // After a first word (a label here) the keyword means nothing.
    source += token + " [x " + mixed + "]\r\n";
    checks += "irtlLabel [|x " + mixed + "]\nirtlMisplaced [x |" + mixed + "]\n";
  }
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << "gen_editor_files: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gen_editor_files OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  bool ok = writeFile(dir / "vim" / "syntax" / "irtl.vim", vimSyntax());
  ok = writeFile(dir / "vim" / "ftdetect" / "irtl.vim", vimFtdetect()) && ok;
  ok = writeFile(dir / "irtl.tmLanguage.json", tmGrammar()) && ok;
  std::string source;
  std::string checks;
  const std::filesystem::path sourcePath =
      std::filesystem::absolute(dir / "tests" / "keywords.irt");
  keywordChecks(sourcePath.string(), source, checks);
  ok = writeFile(sourcePath, source) && ok;
  ok = writeFile(dir / "tests" / "keyword_checks.txt", checks) && ok;
  return ok ? 0 : 1;
}
