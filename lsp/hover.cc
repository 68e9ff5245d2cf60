// What the editor shows over a token: a keyword's group, bytes and meaning; a colour phrase's
// attribute; a label's definition and value; an include's or copy's file and size.
#include <optional>
#include <string>

#include "language/display_format.h"
#include "language/keyword_codes.h"
#include "lsp/compile_files.h"
#include "lsp/features.h"
#include "lsp/keyword_notes.h"
#include "lsp/pc_text.h"
#include "lsp/source_tokens.h"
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

// A colour token: the attribute that its words make, and what it shows.
std::string colourText(const SourceToken& token) {
  std::string phrase;
  for (const SourceWord& word : token.words) {
    if (!phrase.empty()) phrase.push_back(' ');
    phrase.append(textOfBytes(word.name));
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

std::string fileText(Server& server, const Document& document, const SourceToken& token,
                     const SourceWord& name) {
  const SourceWord* keyword = token.firstKeyword();
  std::string text =
      std::string(keyword->keyword->name, keyword->keyword->length) + " " + textOfBytes(name.name);
  std::string path = pathOfCompileFile(document, name.name);
  if (path.empty()) return text + "\nrelative to the current directory";
  text += "\n" + toolkit::shownName(path);
  std::optional<uint64_t> size = fileSize(*server.platform, path);
  if (!size) return text + ": cannot be opened";
  return text + ": " + std::to_string(*size) + (*size == 1 ? " byte" : " bytes");
}

std::string numberText(const SourceToken& token, const SourceWord& word) {
  std::string text = "number " + word.name + ": ";
  const SourceWord* first = token.firstKeyword();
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
  const SourceToken& token = place.token;
  const SourceWord* word = place.word;
  std::string text;
  uint64_t from = token.start;
  uint64_t to = token.end;
  const SourceWord* file = token.directiveFile();
  bool colour = token.foreground && !token.unrecognised &&
                (word == nullptr || word->kind != WordKind::kLabel);
  if (file != nullptr) {
    text = fileText(server, *document, token, *file);
  } else if (colour) {
    text = colourText(token);
  } else if (word != nullptr && word->kind == WordKind::kKeyword) {
    text = keywordText(*word->keyword);
  } else if (word != nullptr && word->kind == WordKind::kLabel) {
    text = labelText(*document, word->name);
  } else if (word != nullptr && word->kind == WordKind::kNumber) {
    text = numberText(token, *word);
  } else if (token.firstKeyword() != nullptr) {
    text = keywordText(*token.firstKeyword()->keyword);
    word = nullptr;
  } else {
    return reply;
  }
  if (word != nullptr && file == nullptr && !colour) {
    from = word->start;
    to = word->end;
  }
  Json contents = Json::object();
  contents["kind"] = "plaintext";
  contents["value"] = text;
  reply.result = Json::object();
  reply.result["contents"] = std::move(contents);
  reply.result["range"] =
      rangeJson(document->lines.positionOf(from), document->lines.positionOf(to));
  return reply;
}

}  // namespace irtl::lsp
