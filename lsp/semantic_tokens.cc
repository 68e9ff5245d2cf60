// Semantic tokens: each word as the compiler took it (a keyword, a colour, a number, a label
// defined or referenced, a directive and its file), each comment token and each token the
// compiler does not recognise, so that the editor colours the source as the compiler reads it.
#include <cstdint>
#include <limits>

#include "lsp/features.h"

namespace irtl::lsp {

namespace {

// The types of the legend, in its order.
enum TokenType : uint32_t {
  kKeywordType,       // a command keyword, and "on"
  kColourType,        // a colour of a colour phrase
  kNumberType,        // a number word
  kLabelType,         // a label word
  kDirectiveType,     // include, copy, link
  kFileType,          // the word that names a directive's file
  kCommentType,       // a comment token, whole
  kUnrecognisedType,  // a token the compiler copies as text, but for its label words
};
constexpr const char* kTypeNames[] = {"keyword", "enumMember", "number",  "variable",
                                      "macro",   "string",     "comment", "unrecognised"};
// The modifiers, as bits.
constexpr uint32_t kDefinition = 1;
constexpr const char* kModifierNames[] = {"definition"};

// The protocol's form: five numbers a token (its line and start as the distance from the token
// before, its length, its type and its modifiers), one token a line at most.
class Encoder {
 public:
  explicit Encoder(const LineMap& lines) : lines_(lines) {}

  void add(uint64_t start, uint64_t end, TokenType type, uint32_t modifiers = 0) {
    if (start >= end) return;
    TextPosition from = lines_.positionOf(start);
    const TextPosition to = lines_.positionOf(end);
    while (from.line < to.line) {
      uint64_t lineEnd = lines_.offsetOf({from.line, std::numeric_limits<uint32_t>::max()});
      put(from, lines_.positionOf(lineEnd).character - from.character, type, modifiers);
      from = TextPosition{from.line + 1, 0};
    }
    put(from, to.character - from.character, type, modifiers);
  }

  Json data = Json::array();

 private:
  void put(TextPosition at, uint32_t length, TokenType type, uint32_t modifiers) {
    if (length == 0) return;
    data.push_back(at.line - last_.line);
    data.push_back(at.line == last_.line ? at.character - last_.character : at.character);
    data.push_back(length);
    data.push_back(static_cast<uint32_t>(type));
    data.push_back(modifiers);
    last_ = at;
  }

  const LineMap& lines_;
  TextPosition last_;
};

uint32_t labelModifiers(const IndexedWord& word) {
  return word.taken == WordTaken::kLabelDefinition ? kDefinition : 0;
}

TokenType keywordType(const Keyword& keyword) {
  switch (keyword.group) {
    case KeywordGroup::kColour:
      return kColourType;
    case KeywordGroup::kDirective:
      return kDirectiveType;
    case KeywordGroup::kComment:
      return kCommentType;
    default:
      return kKeywordType;
  }
}

void addToken(Encoder& encoder, const IndexedToken& token) {
  if (token.taken == TokenTaken::kComment) {
    encoder.add(token.start, token.end, kCommentType);
    return;
  }
  if (token.taken == TokenTaken::kUnrecognised) {
    // Its label words define and reference all the same.
    uint64_t at = token.start;
    for (const IndexedWord& word : token.words) {
      if (!word.isLabel()) continue;
      encoder.add(at, word.start, kUnrecognisedType);
      encoder.add(word.start, word.end, kLabelType, labelModifiers(word));
      at = word.end;
    }
    encoder.add(at, token.end, kUnrecognisedType);
    return;
  }
  // The last file name word names the file; those before it are replaced by it.
  const IndexedWord* file = nullptr;
  for (const IndexedWord& word : token.words) {
    if (word.taken == WordTaken::kFileName) file = &word;
  }
  for (const IndexedWord& word : token.words) {
    switch (word.taken) {
      case WordTaken::kNumber:
        encoder.add(word.start, word.end, kNumberType);
        break;
      case WordTaken::kKeyword:
        encoder.add(word.start, word.end, keywordType(*word.keyword));
        break;
      case WordTaken::kLabelReference:
      case WordTaken::kLabelDefinition:
        encoder.add(word.start, word.end, kLabelType, labelModifiers(word));
        break;
      case WordTaken::kFileName:
        if (&word == file) encoder.add(word.start, word.end, kFileType);
        break;
      default:
        break;
    }
  }
}

// The tokens of the document that meet the stretch from `start` to `end`.
Reply encode(const Document& document, uint64_t start, uint64_t end) {
  Encoder encoder(document.lines);
  const std::vector<TokenIndex>& tokens = document.analysis.tokens;
  if (!tokens.empty()) {
    TokenIndex::Reader reader(tokens[0], start);
    IndexedToken token;
    while (reader.next(token) && token.start < end) {
      if (token.end > start) addToken(encoder, token);
    }
  }
  Reply reply;
  reply.result = Json::object();
  reply.result["data"] = std::move(encoder.data);
  return reply;
}

}  // namespace

Json semanticTokensLegend() {
  Json legend = Json::object();
  legend["tokenTypes"] = Json::array();
  for (const char* name : kTypeNames) legend["tokenTypes"].push_back(name);
  legend["tokenModifiers"] = Json::array();
  for (const char* name : kModifierNames) legend["tokenModifiers"].push_back(name);
  return legend;
}

Reply semanticTokens(Server& server, const Json& params) {
  Reply reply;
  Document* document = requestDocument(server, params, &reply);
  if (document == nullptr) return reply;
  return encode(*document, 0, std::numeric_limits<uint64_t>::max());
}

Reply semanticTokensInRange(Server& server, const Json& params) {
  Reply reply;
  Document* document = requestDocument(server, params, &reply);
  if (document == nullptr) return reply;
  FileRange range;
  if (!requestRange(params, "range", *document, &range)) {
    return failure(kInvalidParams, "textDocument.uri and range are needed");
  }
  return encode(*document, range.start, range.end);
}

}  // namespace irtl::lsp
