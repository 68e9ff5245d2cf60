// What the editor shows over a token, as the compile took it: a keyword's group, bytes and
// meaning; a colour phrase's attribute; a label's definition and value; an include's or copy's
// file and size; that a token the compiler does not recognise is copied as text, and why.
#include <optional>
#include <string>

#include "checker/findings.h"
#include "language/display_format.h"
#include "language/keyword_codes.h"
#include "lsp/compile_files.h"
#include "lsp/features.h"
#include "lsp/keyword_notes.h"
#include "lsp/pc_text.h"
#include "toolkit/shown_text.h"

namespace irtl::lsp {

namespace {

std::string colourName(unsigned colour) {
  const Keyword* keyword = keywordFor(KeywordGroup::kColour, static_cast<uint8_t>(colour));
  return std::string(keyword->name, keyword->length) + " (" + std::to_string(colour) + ")";
}

std::string hexByte(uint8_t byte) {
  return hexBytes(&byte, 1);
}

std::string keywordText(const Keyword& keyword) {
  std::string text(keyword.name, keyword.length);
  text.append(": ").append(groupName(keyword.group));
  std::string bytes = keywordBytes(keyword);
  if (!bytes.empty()) text.append(", ").append(bytes);
  return text + "\n" + keywordMeaning(keyword);
}

// Word 1's keyword, and what a number after it makes of the token.
std::string firstKeywordText(const IndexedToken& token) {
  const Keyword& keyword = *token.words[0].keyword;
  std::string text = keywordText(keyword);
  if (token.taken == TokenTaken::kCommand && token.code != keyword.code) {
    text += "\nthe number after it gives the code: this token gives " +
            keywordBytes(keyword, token.code);
  } else if (token.taken == TokenTaken::kNumber) {
    text += "\nthe number after it takes the directive's place: this token gives the byte " +
            hexByte(token.code);
  }
  return text;
}

// A colour token: the attribute that its words make, and what it shows.
std::string colourText(const Document& document, const IndexedToken& token) {
  std::string phrase;
  for (const IndexedWord& word : token.words) {
    if (!phrase.empty()) phrase.push_back(' ');
    phrase.append(textOfBytes(wordText(document.bytes, word)));
  }
  uint8_t attribute = token.code;
  uint8_t bytes[format::kLongestAttribute];
  size_t count = format::attributeBytes(attribute, bytes);
  std::string text = phrase + ": attribute " + hexByte(attribute) + ", " + hexBytes(bytes, count);
  text += "\nforeground " + colourName(attribute & 15u) + ", background " +
          colourName(attribute >> 4 & 7u);
  if ((attribute & 0x80) != 0) {
    text += ", blinking (where bit 7 is a bright background: " + colourName(attribute >> 4) + ")";
  }
  return text;
}

// What the compiler does with a token it does not recognise: it copies it into the display file
// as it stands.
std::string copiedText(const IndexedToken& token) {
  return "copied as text (" + std::string(checker::tokenProblemText(token.problem)) + ")";
}

std::string placeText(const Document& document, const CompilePlace& place) {
  return toolkit::shownName(document.analysis.files[place.file]) + ":" +
         std::to_string(place.line) + ":" + std::to_string(place.column);
}

std::string labelText(const Document& document, const std::string& name) {
  std::string text = "label " + textOfBytes(name);
  auto found = document.analysis.labels.find(name);
  if (found == document.analysis.labels.end() || found->second.definitions.empty()) {
    return text + "\nnever defined: its references write ?????";
  }
  const LabelFacts& facts = found->second;
  if (facts.fits) {
    text += "\nvalue " + fiveDigits(facts.value) + ", defined at " +
            placeText(document, facts.definitions.front());
  } else {
    text += "\ndefined at " + placeText(document, facts.definitions.front()) + ", position " +
            std::to_string(facts.value) +
            ", which five digits cannot hold: its references write ?????";
  }
  size_t references = facts.references.size();
  text +=
      "\nreferenced at " + std::to_string(references) + (references == 1 ? " place" : " places");
  return text;
}

std::string fileText(Server& server, const Document& document, const IndexedToken& token,
                     const IndexedWord& name) {
  const Keyword& keyword = *token.words[0].keyword;
  std::string fileName = wordText(document.bytes, name);
  std::string text = std::string(keyword.name, keyword.length) + " " + textOfBytes(fileName);
  std::string path = pathOfCompileFile(document, fileName);
  if (path.empty()) return text + "\nrelative to the current directory";
  text += "\n" + toolkit::shownName(path);
  std::optional<uint64_t> size = fileSize(*server.platform, path);
  if (!size) return text + ": cannot be opened";
  return text + ": " + std::to_string(*size) + (*size == 1 ? " byte" : " bytes");
}

std::string numberText(const Document& document, const IndexedToken& token,
                       const IndexedWord& word) {
  std::string text = "number " + wordText(document.bytes, word) + ": ";
  // The last number of a token gives its code.
  for (const IndexedWord* later = &word + 1; later != token.words.data() + token.words.size();
       ++later) {
    if (later->taken == WordTaken::kNumber) return text + "a later number takes its place";
  }
  const IndexedWord* first = token.firstKeyword();
  if (first != nullptr && !keywordBytes(*first->keyword).empty()) {
    std::string_view name(first->keyword->name, first->keyword->length);
    return text + "the code " + hexByte(word.value) + " in place of " + std::string(name) + "'s";
  }
  return text + "the byte " + hexByte(word.value);
}

}  // namespace

Reply hover(Server& server, const Json& params) {
  RequestPlace place;
  Reply reply;
  if (!findPlace(server, params, place, &reply) || !place.inToken) return reply;
  const Document* document = place.document;
  const IndexedToken& token = place.token;
  const IndexedWord* word = place.word;
  const IndexedWord* label = word != nullptr && word->isLabel() ? word : nullptr;
  std::string text;
  // Over the word it concerns, or the whole token.
  const IndexedWord* range = nullptr;
  const IndexedWord* file = directiveFile(token);
  if (label != nullptr) {
    // A label word counts in any token, even one that is copied as text.
    text = labelText(*document, labelOf(document->analysis, *label));
    if (token.taken == TokenTaken::kUnrecognised) {
      text += "\nits token is unrecognised, " + copiedText(token);
    }
    range = label;
  } else if (token.taken == TokenTaken::kUnrecognised) {
    text = "unrecognised token, " + copiedText(token);
  } else if (file != nullptr) {
    text = fileText(server, *document, token, *file);
  } else if (token.taken == TokenTaken::kColour) {
    text = colourText(*document, token);
  } else if (word != nullptr && word->taken == WordTaken::kKeyword) {
    // Only word 1 may be a keyword outside a colour phrase.
    text = firstKeywordText(token);
    range = word;
  } else if (word != nullptr && word->taken == WordTaken::kNumber) {
    text = numberText(*document, token, *word);
    range = word;
  } else if (token.firstKeyword() != nullptr) {
    text = firstKeywordText(token);
  } else {
    return reply;
  }
  uint64_t from = range != nullptr ? range->start : token.start;
  uint64_t to = range != nullptr ? range->end : token.end;
  Json contents = Json::object();
  contents["kind"] = "plaintext";
  contents["value"] = text;
  reply.result = Json::object();
  reply.result["contents"] = std::move(contents);
  reply.result["range"] = rangeJson(document->lines, from, to);
  return reply;
}

}  // namespace irtl::lsp
