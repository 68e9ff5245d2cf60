// What the initialize reply says of the quick fixes, renames, colours, semantic tokens, inlay
// hints and workspace symbols.
#include "lsp/features.h"

namespace irtl::lsp {

void addFeatureCapabilities(Json& capabilities) {
  Json codeActions = Json::object();
  codeActions["codeActionKinds"] = Json::array({"quickfix"});
  capabilities["codeActionProvider"] = std::move(codeActions);
  Json rename = Json::object();
  rename["prepareProvider"] = true;
  capabilities["renameProvider"] = std::move(rename);
  capabilities["colorProvider"] = true;
  Json semanticTokens = Json::object();
  semanticTokens["legend"] = semanticTokensLegend();
  semanticTokens["range"] = true;
  semanticTokens["full"] = true;
  capabilities["semanticTokensProvider"] = std::move(semanticTokens);
  capabilities["inlayHintProvider"] = true;
  capabilities["workspaceSymbolProvider"] = true;
}

}  // namespace irtl::lsp
