// The generated TextMate grammar: it must be valid JSON, and its rules must recognise every
// keyword of the compiler's table in the keyword's own group (and nothing that is not one).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/keyword_table.h"

namespace {

// A parsed JSON value (numbers are kept as their text).
struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  const Json* member(const std::string& name) const {
    auto found = members.find(name);
    return found == members.end() ? nullptr : &found->second;
  }
};

// A strict JSON reader (RFC 8259): nullopt for anything that is not one complete value.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  std::optional<Json> document() {
    Json value;
    if (!parseValue(value, 0)) return std::nullopt;
    skipBlanks();
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool literal(const char* word) {
    std::string_view expected(word);
    if (text_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }

  bool parseString(std::string& out) {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size()) {
      unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) return false;
      char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            char h = text_[at_++];
            if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
            code = code * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                                         ? h - '0'
                                                         : std::tolower(h) - 'a' + 10);
          }
          if (code >= 0x80) return false;  // the grammar is plain ASCII
          out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool parseNumber(std::string& out) {
    size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    size_t digits = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      size_t fraction = ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == fraction) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      size_t exponent = at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == exponent) return false;
    }
    out = text_.substr(start, at_ - start);
    return true;
  }

  bool parseValue(Json& value, int depth) {
    if (depth > 64) return false;
    skipBlanks();
    if (at_ >= text_.size()) return false;
    char c = text_[at_];
    if (c == '{') {
      value.kind = Json::Kind::kObject;
      ++at_;
      skipBlanks();
      if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
      for (;;) {
        skipBlanks();
        std::string name;
        if (!parseString(name)) return false;
        if (value.members.count(name) != 0) return false;  // duplicate names are ambiguous
        skipBlanks();
        if (at_ >= text_.size() || text_[at_++] != ':') return false;
        if (!parseValue(value.members[name], depth + 1)) return false;
        skipBlanks();
        if (at_ >= text_.size()) return false;
        char next = text_[at_++];
        if (next == '}') return true;
        if (next != ',') return false;
      }
    }
    if (c == '[') {
      value.kind = Json::Kind::kArray;
      ++at_;
      skipBlanks();
      if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
      for (;;) {
        value.items.emplace_back();
        if (!parseValue(value.items.back(), depth + 1)) return false;
        skipBlanks();
        if (at_ >= text_.size()) return false;
        char next = text_[at_++];
        if (next == ']') return true;
        if (next != ',') return false;
      }
    }
    if (c == '"') {
      value.kind = Json::Kind::kString;
      return parseString(value.text);
    }
    if (literal("true") || literal("false")) {
      value.kind = Json::Kind::kBool;
      return true;
    }
    if (literal("null")) return true;
    value.kind = Json::Kind::kNumber;
    return parseNumber(value.text);
  }

  const std::string& text_;
  size_t at_ = 0;
};

std::string readGrammar() {
  std::ifstream file(IRTL_TEXTMATE_GRAMMAR, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A grammar pattern as an ECMAScript regex: the grammar's only construct beyond ECMAScript is
// the case-insensitive group "(?i:", which becomes a plain group under std::regex::icase.
std::regex asEcmaScript(std::string pattern) {
  for (size_t at = pattern.find("(?i:"); at != std::string::npos; at = pattern.find("(?i:", at)) {
    pattern.replace(at, 4, "(?:");
  }
  return std::regex(pattern, std::regex::ECMAScript | std::regex::icase);
}

std::string mixedCase(const std::string& word) {
  std::string out = word;
  for (size_t i = 0; i < out.size(); i += 2) {
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
  }
  return out;
}

class TextMateGrammar : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text = readGrammar();
    ASSERT_FALSE(text.empty()) << "cannot read " << IRTL_TEXTMATE_GRAMMAR;
    std::optional<Json> parsed = JsonReader(text).document();
    ASSERT_TRUE(parsed.has_value()) << IRTL_TEXTMATE_GRAMMAR << " is not valid JSON";
    grammar = std::move(*parsed);
    repository = grammar.member("repository");
    ASSERT_NE(repository, nullptr);
  }

  const Json& rule(const std::string& name) {
    const Json* found = repository->member(name);
    EXPECT_NE(found, nullptr) << "no rule " << name;
    static const Json empty;
    return found != nullptr ? *found : empty;
  }

  std::string text(const Json& object, const std::string& name) {
    const Json* found = object.member(name);
    return found != nullptr && found->kind == Json::Kind::kString ? found->text : std::string();
  }

  // The scope that a begin rule gives to capture `index`, or "".
  std::string captureScope(const Json& beginRule, size_t index) {
    const Json* captures = beginRule.member("beginCaptures");
    if (captures == nullptr) return "";
    const Json* capture = captures->member(std::to_string(index));
    return capture == nullptr ? "" : text(*capture, "name");
  }

  // The scopes of the keyword captures that take part when `rule` begins `subject`.
  std::vector<std::string> keywordScopes(const Json& beginRule, const std::string& subject) {
    std::smatch match;
    const std::regex& begin = compiled(text(beginRule, "begin"));
    std::vector<std::string> scopes;
    if (!std::regex_search(subject, match, begin, std::regex_constants::match_continuous)) {
      scopes.push_back("(no match)");
      return scopes;
    }
    for (size_t index = 2; index < match.size(); ++index) {
      if (match[index].matched) scopes.push_back(captureScope(beginRule, index));
    }
    return scopes;
  }

  // Each pattern compiled once: std::regex is slow to build.
  const std::regex& compiled(const std::string& pattern) {
    auto found = regexes.find(pattern);
    if (found == regexes.end()) found = regexes.emplace(pattern, asEcmaScript(pattern)).first;
    return found->second;
  }

  Json grammar;
  const Json* repository = nullptr;
  std::map<std::string, std::regex> regexes;
};

TEST_F(TextMateGrammar, NamesTheLanguageAndItsFiles) {
  EXPECT_EQ(text(grammar, "scopeName"), "source.irtl");
  const Json* types = grammar.member("fileTypes");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->items.size(), 1u);
  EXPECT_EQ(types->items[0].text, "irt");
  const Json* patterns = grammar.member("patterns");
  ASSERT_NE(patterns, nullptr);
  for (const Json& pattern : patterns->items) {
    std::string include = text(pattern, "include");
    ASSERT_EQ(include.substr(0, 1), "#");
    EXPECT_NE(repository->member(include.substr(1)), nullptr) << include;
  }
}

// Each command keyword, as the first word of a token in any case, is captured with one scope,
// the same for every keyword of its group and different from every other group's.
TEST_F(TextMateGrammar, EveryCommandKeywordInItsGroup) {
  std::map<irtl::KeywordGroup, std::set<std::string>> scopesByGroup;
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    std::string name(keyword.name, keyword.length);
    if (keyword.group == irtl::KeywordGroup::kOn ||
        keyword.group == irtl::KeywordGroup::kDirective ||
        keyword.group == irtl::KeywordGroup::kComment) {
      continue;
    }
    for (const std::string& subject : {"[" + mixedCase(name) + "]", "[ " + name + " 65]"}) {
      std::vector<std::string> scopes = keywordScopes(rule("token"), subject);
      ASSERT_EQ(scopes.size(), 1u) << subject;
      EXPECT_FALSE(scopes[0].empty()) << subject;
      scopesByGroup[keyword.group].insert(scopes[0]);
      EXPECT_EQ(keywordScopes(rule("defining-token"), "[/" + name + "]"), scopes) << name;
    }
    // A longer word, or one holding a "/", is a label, not the keyword.
    EXPECT_TRUE(keywordScopes(rule("token"), "[" + name + "x]").empty()) << name;
    EXPECT_TRUE(keywordScopes(rule("token"), "[" + name + "/]").empty()) << name;
  }
  std::set<std::string> all;
  for (const auto& [group, scopes] : scopesByGroup) {
    EXPECT_EQ(scopes.size(), 1u) << "group " << static_cast<int>(group);
    all.insert(scopes.begin(), scopes.end());
  }
  EXPECT_EQ(all.size(), scopesByGroup.size()) << "two groups share a scope";
}

TEST_F(TextMateGrammar, ColourPhrases) {
  const std::string colourScope = keywordScopes(rule("token"), "[red]").at(0);
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    if (keyword.group != irtl::KeywordGroup::kColour) continue;
    std::string name(keyword.name, keyword.length);
    std::vector<std::string> phrase =
        keywordScopes(rule("token"), "[" + mixedCase(name) + " On " + name + "]");
    ASSERT_EQ(phrase.size(), 3u) << name;
    EXPECT_EQ(phrase[0], colourScope);
    EXPECT_FALSE(phrase[1].empty());
    EXPECT_NE(phrase[1], colourScope);
    EXPECT_EQ(phrase[2], colourScope);
  }
}

TEST_F(TextMateGrammar, DirectivesAndComments) {
  const Json& directive = rule("directive");
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    std::string name(keyword.name, keyword.length);
    bool isDirective = keyword.group == irtl::KeywordGroup::kDirective;
    std::vector<std::string> scopes = keywordScopes(directive, "[" + mixedCase(name) + " x.irt]");
    if (isDirective) {
      ASSERT_EQ(scopes.size(), 1u) << name;
      EXPECT_FALSE(scopes[0].empty());
    } else {
      EXPECT_EQ(scopes, std::vector<std::string>{"(no match)"}) << name;
    }
    const std::regex& comment = compiled(text(rule("comment"), "begin"));
    EXPECT_EQ(std::regex_search("[" + mixedCase(name) + " text", comment,
                                std::regex_constants::match_continuous),
              keyword.group == irtl::KeywordGroup::kComment)
        << name;
  }
}

// A keyword after the first word means nothing: the grammar marks every keyword there.
TEST_F(TextMateGrammar, EveryKeywordMisplaced) {
  std::regex misplaced = asEcmaScript(text(rule("misplaced"), "match"));
  for (const irtl::Keyword& keyword : irtl::keywordTable()) {
    std::string name(keyword.name, keyword.length);
    EXPECT_TRUE(std::regex_match(mixedCase(name), misplaced)) << name;
    EXPECT_FALSE(std::regex_match(name + "s", misplaced)) << name;
  }
}

TEST_F(TextMateGrammar, LiteralBracketAndNumbers) {
  std::regex bracket = asEcmaScript(text(rule("literal-bracket"), "match"));
  EXPECT_TRUE(std::regex_match("[[", bracket));
  std::regex number = asEcmaScript(text(rule("number"), "match"));
  std::smatch match;
  std::string word = "1000]";
  ASSERT_TRUE(std::regex_search(word, match, number));
  EXPECT_EQ(match.str(), "1000");
  EXPECT_FALSE(std::regex_match("12a", number));
}

}  // namespace
