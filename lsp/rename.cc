// Renaming a label: every word that defines or references it, in every file of every compile
// it stands in. That is the document's own compile, and every other source the server knows
// (open, or once open and now on the disk) whose compile reads a file that the rename changes,
// so that no source is left with a reference to a name that is gone. A file open in the editor
// is changed as the editor has it; any other as the disk has it.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "language/keyword_table.h"
#include "lsp/features.h"
#include "lsp/file_uri.h"
#include "lsp/known_sources.h"
#include "lsp/pc_text.h"
#include "toolkit/file_names.h"
#include "toolkit/shown_text.h"

namespace irtl::lsp {

namespace {

std::string lowerCased(std::string_view bytes) {
  std::string lower(bytes);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte + ('a' - 'A'));
  }
  return lower;
}

// Why `name` (its source bytes `bytes`) cannot be a label's name, or empty. A label word is
// any word that is no number and no keyword; it ends at a blank, a TAB, a line end or "]",
// a "/" in it makes it a definition wherever it stands, and a "[" first in its token makes
// the token a literal bracket.
std::string refusedName(std::string_view name, std::string_view bytes) {
  std::string shown = "'" + std::string(name) + "'";
  if (bytes.empty()) return "a label's name cannot be empty";
  size_t marks = 0;
  size_t unknown = 0;
  for (char c : name) marks += c == '?';
  for (char byte : bytes) {
    switch (byte) {
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        return shown + " holds a blank, a TAB or a line end, which would end the word";
      case ']':
        return shown + " holds a ']', which would end the token";
      case '/':
        return shown + " holds a '/', which makes a word a definition wherever it stands";
      case '?':
        ++unknown;
        break;
      default:
        break;
    }
  }
  if (unknown > marks) return shown + " holds a character that the PC character set lacks";
  if (bytes[0] == '[') return shown + " starts with '[', which would make its token a \"[[\"";
  if (bytes.find_first_not_of("0123456789") == std::string_view::npos) {
    return shown + " is a number, not a label";
  }
  std::string lower = lowerCased(bytes);
  if (findKeyword(reinterpret_cast<const uint8_t*>(lower.data()), lower.size()) != nullptr) {
    return shown + " is a keyword, not a label";
  }
  return {};
}

bool namesLabel(const Analysis& analysis, const IndexedWord& word, const std::string& label) {
  return word.isLabel() && labelOf(analysis, word) == label;
}

// The tokens of a file (whose label words carry the numbers of `analysis`) with a word that
// names `label`.
std::vector<IndexedToken> tokensNaming(const Analysis& analysis, const TokenIndex* tokens,
                                       const std::string& label) {
  std::vector<IndexedToken> found;
  if (tokens == nullptr) return found;
  TokenIndex::Reader reader(*tokens);
  IndexedToken token;
  while (reader.next(token)) {
    for (const IndexedWord& word : token.words) {
      if (!namesLabel(analysis, word, label)) continue;
      found.push_back(token);
      break;
    }
  }
  return found;
}

// A file the rename may change, as it is read: the open document that is the file, or else
// the compile that read it from the disk.
struct Target {
  const Analysis* analysis = nullptr;  // whose label numbers its words carry
  const TokenIndex* tokens = nullptr;
  const std::string* bytes = nullptr;  // nullptr: it cannot be read
  const LineMap* lines = nullptr;      // an open document's
  CompileFiles* files = nullptr;       // the compile's files, for a file on the disk
  uint32_t file = 0;
  std::string name;  // to show
  std::vector<IndexedToken> tokensWithLabel;
};

class RenamePlan {
 public:
  RenamePlan(Server& server, Document& document, std::string label)
      : server_(server), document_(document), label_(std::move(label)) {}

  // Finds every file that holds the label: the reason it cannot be renamed, or empty.
  std::string gather();
  // Whether a compile of the rename knows `name` as a label.
  bool knows(const std::string& name) const;
  // Every word of the label as `newName`, whose source bytes are `length` long, in the form
  // of a WorkspaceEdit's changes; the reason when a token would grow too long.
  std::string edit(const std::string& newName, uint64_t length, Json& changes);

 private:
  CompileFiles& filesOf(const Document& compile);
  Target& target(const std::string& uri, const Document& compile, uint32_t file);
  Json rangeOf(const Target& target, uint64_t start, uint64_t end);
  std::string placeText(const Target& target, uint64_t offset);
  bool names(const Target& target, const IndexedWord& word) const {
    return namesLabel(*target.analysis, word, label_);
  }

  Server& server_;
  Document& document_;
  std::string label_;
  KnownSources known_;
  std::vector<const Document*> compiles_;
  std::map<std::string, Target> targets_;  // by URI
  std::map<const Document*, std::unique_ptr<CompileFiles>> files_;
};

CompileFiles& RenamePlan::filesOf(const Document& compile) {
  std::unique_ptr<CompileFiles>& files = files_[&compile];
  if (files == nullptr) files = std::make_unique<CompileFiles>(*server_.platform, compile);
  return *files;
}

Target& RenamePlan::target(const std::string& uri, const Document& compile, uint32_t file) {
  auto [entry, added] = targets_.try_emplace(uri);
  Target& target = entry->second;
  if (!added) return target;
  std::string path = pathOfUri(uri);
  target.name = path.empty() ? uri : toolkit::shownName(std::string(toolkit::baseNameOf(path)));
  if (const Document* open = findDocument(server_, uri)) {
    target.analysis = &open->analysis;
    if (!open->analysis.tokens.empty()) target.tokens = &open->analysis.tokens[0];
    target.bytes = &open->bytes;
    target.lines = &open->lines;
  } else {
    target.analysis = &compile.analysis;
    if (file < compile.analysis.tokens.size()) target.tokens = &compile.analysis.tokens[file];
    target.files = &filesOf(compile);
    target.file = file;
    target.bytes = target.files->bytesOf(file);
  }
  target.tokensWithLabel = tokensNaming(*target.analysis, target.tokens, label_);
  return target;
}

std::string RenamePlan::gather() {
  if (label_.find('/') != std::string::npos) {
    return "'" + textOfBytes(label_) +
           "' holds a '/', which makes each of its words a definition: without it they would "
           "be references";
  }
  gatherKnownSources(server_, known_);
  compiles_.push_back(&document_);
  std::set<std::string> changed;  // the URIs of the files that hold the label
  for (size_t done = 0; done < compiles_.size();) {
    for (; done < compiles_.size(); ++done) {
      const Document& compile = *compiles_[done];
      CompileFiles& files = filesOf(compile);
      for (uint32_t file = 0; file < compile.analysis.files.size(); ++file) {
        std::string uri = files.uriOf(file);
        if (uri.empty()) {
          // A file with no path (a document that is no file includes it by a relative name):
          // its words cannot be changed.
          const TokenIndex* tokens =
              file < compile.analysis.tokens.size() ? &compile.analysis.tokens[file] : nullptr;
          if (tokensNaming(compile.analysis, tokens, label_).empty()) continue;
          return "the label stands in " + toolkit::shownName(compile.analysis.files[file]) +
                 ", which has no path on the disk";
        }
        Target& found = target(uri, compile, file);
        if (found.tokensWithLabel.empty()) continue;
        if (found.bytes == nullptr) {
          return "the label stands in " + found.name + ", which cannot be read";
        }
        changed.insert(uri);
      }
    }
    // Every other compile that reads a file the rename changes is renamed with it.
    for (const Document* other : known_.documents) {
      if (std::find(compiles_.begin(), compiles_.end(), other) != compiles_.end()) continue;
      CompileFiles& files = filesOf(*other);
      for (uint32_t file = 0; file < other->analysis.files.size(); ++file) {
        if (changed.contains(files.uriOf(file))) {
          compiles_.push_back(other);
          break;
        }
      }
    }
  }
  return {};
}

bool RenamePlan::knows(const std::string& name) const {
  for (const Document* compile : compiles_) {
    if (compile->analysis.labels.contains(name)) return true;
  }
  for (const auto& [uri, target] : targets_) {
    if (target.analysis->labels.contains(name)) return true;
  }
  return false;
}

Json RenamePlan::rangeOf(const Target& target, uint64_t start, uint64_t end) {
  if (target.lines != nullptr) {
    return rangeJson(*target.lines, start, end);
  }
  return target.files->rangeOf(target.file, {start, end}, CompilePlace{});
}

std::string RenamePlan::placeText(const Target& target, uint64_t offset) {
  Json range = rangeOf(target, offset, offset);
  return target.name + ":" + std::to_string(range["start"]["line"].get<uint64_t>() + 1) + ":" +
         std::to_string(range["start"]["character"].get<uint64_t>() + 1);
}

std::string RenamePlan::edit(const std::string& newName, uint64_t length, Json& changes) {
  for (auto& [uri, target] : targets_) {
    if (target.tokensWithLabel.empty()) continue;
    Json edits = Json::array();
    const std::string& bytes = *target.bytes;
    for (const IndexedToken& token : target.tokensWithLabel) {
      if (token.overLong) {
        return "the label stands in a token longer than 255 bytes, at " +
               placeText(target, token.start);
      }
      uint64_t stored = storedTokenLength(bytes, token);
      for (const IndexedWord& word : token.words) {
        if (!names(target, word)) continue;
        stored = stored - storedLength(bytes, word.start, word.end) + length;
        Json change = Json::object();
        change["range"] = rangeOf(target, word.start, word.end);
        change["newText"] = newName;
        edits.push_back(std::move(change));
      }
      if (stored > kLongestTokenText) {
        return "the token at " + placeText(target, token.start) + " would be longer than 255 bytes";
      }
    }
    changes[uri] = std::move(edits);
  }
  return {};
}

// The label word the request points at, or the error reply.
const IndexedWord* labelAt(Server& server, const Json& params, RequestPlace& place, Reply* reply) {
  if (!findPlace(server, params, place, reply)) return nullptr;
  if (place.inToken && place.word != nullptr && place.word->isLabel()) return place.word;
  *reply = failure(kRequestFailed, "only a label can be renamed, and there is none here");
  return nullptr;
}

}  // namespace

Reply prepareRename(Server& server, const Json& params) {
  RequestPlace place;
  Reply reply;
  if (!findPlace(server, params, place, &reply)) return reply;
  if (!place.inToken || place.word == nullptr || !place.word->isLabel()) return reply;
  const IndexedWord& word = *place.word;
  Document& document = *place.document;
  RenamePlan plan(server, document, labelOf(document.analysis, word));
  std::string problem = plan.gather();
  if (!problem.empty()) return failure(kRequestFailed, problem);
  std::string written;
  for (uint64_t at = word.start; at < word.end; ++at) {
    if (document.bytes[at] != '\n') written.push_back(document.bytes[at]);
  }
  reply.result = Json::object();
  reply.result["range"] = rangeJson(document.lines, word.start, word.end);
  reply.result["placeholder"] = textOfBytes(written);
  return reply;
}

Reply rename(Server& server, const Json& params) {
  std::string newName;
  if (!stringMember(params, "newName", &newName)) {
    return failure(kInvalidParams, "textDocument.uri, position and newName are needed");
  }
  RequestPlace place;
  Reply reply;
  const IndexedWord* word = labelAt(server, params, place, &reply);
  if (word == nullptr) return reply;
  std::string bytes;
  std::vector<uint64_t> wide;
  appendSourceBytes(bytes, newName, wide);
  std::string problem = refusedName(newName, bytes);
  if (!problem.empty()) return failure(kRequestFailed, problem);
  const std::string& label = labelOf(place.document->analysis, *word);
  RenamePlan plan(server, *place.document, label);
  problem = plan.gather();
  if (!problem.empty()) return failure(kRequestFailed, problem);
  std::string name = lowerCased(bytes);
  if (name != label && plan.knows(name)) {
    return failure(kRequestFailed, "'" + newName + "' is already a label");
  }
  Json changes = Json::object();
  problem = plan.edit(newName, bytes.size(), changes);
  if (!problem.empty()) return failure(kRequestFailed, problem);
  reply.result = Json::object();
  reply.result["changes"] = std::move(changes);
  return reply;
}

}  // namespace irtl::lsp
