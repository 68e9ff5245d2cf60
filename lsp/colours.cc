// Colour swatches: each colour word of a colour phrase shows the colour of the PC palette that
// it names, and a colour chosen in the editor is offered as the nearest of the 16, by its word.
#include <algorithm>
#include <cmath>
#include <string>

#include "language/keyword_codes.h"
#include "lsp/features.h"
#include "screen/palette.h"

namespace irtl::lsp {

namespace {

Json colourJson(uint32_t rgb) {
  Json colour = Json::object();
  colour["red"] = static_cast<double>(rgb >> 16) / 255.0;
  colour["green"] = static_cast<double>(rgb >> 8 & 0xFF) / 255.0;
  colour["blue"] = static_cast<double>(rgb & 0xFF) / 255.0;
  colour["alpha"] = 1.0;
  return colour;
}

// A component of the protocol's colour (0 to 1) as a byte, or false when it is no number.
bool componentOf(const Json& colour, std::string_view key, uint8_t* byte) {
  const Json* value = member(colour, key);
  if (value == nullptr || !value->is_number()) return false;
  double scaled = std::round(std::clamp(value->get<double>(), 0.0, 1.0) * 255.0);
  *byte = static_cast<uint8_t>(scaled);
  return true;
}

}  // namespace

Reply documentColours(Server& server, const Json& params) {
  Reply reply;
  Document* document = requestDocument(server, params, &reply);
  if (document == nullptr) return reply;
  reply.result = Json::array();
  const std::vector<TokenIndex>& tokens = document->analysis.tokens;
  if (tokens.empty()) return reply;
  TokenIndex::Reader reader(tokens[0]);
  IndexedToken token;
  while (reader.next(token)) {
    if (token.taken != TokenTaken::kColour) continue;
    for (const IndexedWord& word : token.words) {
      if (!word.isKeyword(KeywordGroup::kColour)) continue;
      Json information = Json::object();
      information["range"] = rangeJson(document->lines, word.start, word.end);
      information["color"] = colourJson(screen::kPalette[word.keyword->code & 15u]);
      reply.result.push_back(std::move(information));
    }
  }
  return reply;
}

Reply colourPresentations(Server& server, const Json& params) {
  Reply reply;
  Document* document = requestDocument(server, params, &reply);
  if (document == nullptr) return reply;
  FileRange range;
  const Json* colour = member(params, "color");
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  if (colour == nullptr || !componentOf(*colour, "red", &red) ||
      !componentOf(*colour, "green", &green) || !componentOf(*colour, "blue", &blue) ||
      !requestRange(params, "range", *document, &range)) {
    return failure(kInvalidParams, "textDocument.uri, color and range are needed");
  }
  const Keyword* keyword =
      keywordFor(KeywordGroup::kColour, screen::nearestPcColour(red, green, blue).pc);
  std::string name(keyword->name, keyword->length);
  Json edit = Json::object();
  edit["range"] = rangeJson(document->lines, range.start, range.end);
  edit["newText"] = name;
  Json presentation = Json::object();
  presentation["label"] = name;
  presentation["textEdit"] = std::move(edit);
  reply.result = Json::array({std::move(presentation)});
  return reply;
}

}  // namespace irtl::lsp
