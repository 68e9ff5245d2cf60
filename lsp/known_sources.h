// The sources the server knows: the documents open in the editor, as it has them, and those
// that were open once, as the disk has them now, each with its compile.
#pragma once

#include <memory>
#include <vector>

#include "lsp/server.h"

namespace irtl::lsp {

struct KnownSources {
  std::vector<Document*> documents;  // the open ones first, then those compiled from the disk
  std::vector<std::unique_ptr<Document>> loaded;  // the ones compiled from the disk
};

// Gathers the sources the server knows; a closed source that can no longer be read is left out.
void gatherKnownSources(Server& server, KnownSources& known);

}  // namespace irtl::lsp
