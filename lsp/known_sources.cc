#include "lsp/known_sources.h"

#include "lsp/compile_files.h"
#include "lsp/file_uri.h"

namespace irtl::lsp {

void gatherKnownSources(Server& server, KnownSources& known) {
  for (auto& [uri, document] : server.documents) known.documents.push_back(document.get());
  for (const std::string& uri : server.seen) {
    if (findDocument(server, uri) != nullptr) continue;
    std::string path = pathOfUri(uri);
    if (path.empty()) continue;
    auto document = std::make_unique<Document>();
    startDocument(*document, uri, 0, "", server.baseDirectory);
    std::string bytes;
    if (!readSourceFile(*server.platform, document->path, bytes)) continue;
    document->bytes = std::move(bytes);
    document->lines.build(document->bytes);
    SourceText source{document->bytes, document->name, document->directory, document->path};
    document->analysis = analyse(*server.platform, source, server.options.reportAll);
    known.documents.push_back(document.get());
    known.loaded.push_back(std::move(document));
  }
}

}  // namespace irtl::lsp
