// Completion inside a token: the keywords, the colour phrases and the labels of the compile,
// as fit the word being typed.
#include <string>

#include "language/keyword_codes.h"
#include "lsp/features.h"
#include "lsp/keyword_notes.h"
#include "lsp/pc_text.h"

namespace irtl::lsp {

namespace {

// The protocol's kinds of completion item.
constexpr int kKeywordItem = 14;
constexpr int kColourItem = 16;
constexpr int kReferenceItem = 18;

struct Items {
  Json list = Json::array();
  Json range;  // of the part of the word already typed
};

void add(Items& items, std::string text, int kind, std::string detail) {
  Json item = Json::object();
  item["label"] = text;
  item["kind"] = kind;
  item["detail"] = std::move(detail);
  Json edit = Json::object();
  edit["range"] = items.range;
  edit["newText"] = std::move(text);
  item["textEdit"] = std::move(edit);
  items.list.push_back(std::move(item));
}

std::string nameOf(const Keyword& keyword) {
  return std::string(keyword.name, keyword.length);
}

const Keyword& colour(unsigned number) {
  return *keywordFor(KeywordGroup::kColour, static_cast<uint8_t>(number));
}

void addKeywords(Items& items) {
  for (const Keyword& keyword : keywordTable()) {
    if (keyword.group == KeywordGroup::kColour || keyword.group == KeywordGroup::kOn) continue;
    add(items, nameOf(keyword), kKeywordItem, keywordMeaning(keyword));
  }
}

// Every colour alone and with each background.
void addColourPhrases(Items& items) {
  for (unsigned foreground = 0; foreground < 16; ++foreground) {
    add(items, nameOf(colour(foreground)), kColourItem, keywordMeaning(colour(foreground)));
    for (unsigned background = 0; background < 16; ++background) {
      add(items, nameOf(colour(foreground)) + " on " + nameOf(colour(background)), kColourItem,
          "foreground " + nameOf(colour(foreground)) + ", background " +
              nameOf(colour(background)));
    }
  }
}

void addBackgrounds(Items& items, bool withOn) {
  for (unsigned background = 0; background < 16; ++background) {
    std::string name = nameOf(colour(background));
    add(items, withOn ? "on " + name : name, kColourItem, "background " + name);
  }
}

void addLabels(Items& items, const Document& document) {
  for (const auto& [name, facts] : document.analysis.labels) {
    if (!facts.definitions.empty()) add(items, textOfBytes(name), kReferenceItem, "label");
  }
}

bool separates(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '/';
}

}  // namespace

Reply completion(Server& server, const Json& params) {
  RequestPlace place;
  Reply reply;
  if (!findPlace(server, params, place, &reply)) return reply;
  const Document* document = place.document;
  const IndexedToken& token = place.token;
  uint64_t offset = place.offset;
  Items items;
  if (place.inToken && offset > token.start) {
    uint64_t typed = offset;
    while (typed > token.start + 1 && !separates(document->bytes[typed - 1])) --typed;
    items.range = rangeJson(document->lines, typed, offset);
    // The number of the word being typed.
    size_t number = 1;
    const std::vector<IndexedWord>& words = token.words;
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].start < typed) number = i + 2;
    }
    if (number == 1) {
      addKeywords(items);
      addColourPhrases(items);
      addLabels(items, *document);
    } else if (words[0].isKeyword(KeywordGroup::kColour) && number == 2) {
      add(items, "on", kKeywordItem,
          keywordMeaning(*findKeyword(reinterpret_cast<const uint8_t*>("on"), 2)));
      addBackgrounds(items, true);
    } else if (words[0].isKeyword(KeywordGroup::kColour) && number == 3 &&
               words[1].isKeyword(KeywordGroup::kOn)) {
      addBackgrounds(items, false);
    } else if (!words[0].isKeyword(KeywordGroup::kDirective) &&
               !words[0].isKeyword(KeywordGroup::kComment)) {
      addLabels(items, *document);
    }
  }
  reply.result = Json::object();
  reply.result["isIncomplete"] = false;
  reply.result["items"] = std::move(items.list);
  return reply;
}

}  // namespace irtl::lsp
