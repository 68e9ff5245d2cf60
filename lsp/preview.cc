// The command that compiles a document and gives the display file's size and its pages as
// irtlview --text shows them.
#include <memory>
#include <string>

#include "compiler/compile.h"
#include "display/byte_source.h"
#include "display/decoder.h"
#include "lsp/analysis.h"
#include "lsp/features.h"
#include "screen/pages.h"
#include "screen/render.h"
#include "screen/screen.h"
#include "screen/text_sink.h"

namespace irtl::lsp {

namespace {

// The display file goes onto a screen that stops at each pause as the compiler writes it, and
// each page is written as text as it is found, after its mark when there are several.
class PagesAsText final : public DisplaySink, screen::PageTaker {
 public:
  PagesAsText() : source_(std::make_unique<display::ByteSource>()) {
    display::startFedSource(*source_);
    display::startDecoder(decoder_, *source_);
    settings_.stopAtPause = true;
    screen::startScreen(screen_, settings_);
    screen::startPages(pages_, *this, 0);
  }

  void take(const uint8_t* bytes, size_t size) override {
    display::feedSource(*source_, bytes, size);
    screen::applyItemsInPages(pages_, screen_, decoder_);
  }

  std::string finish() {
    display::endFeeding(*source_);
    screen::applyItemsInPages(pages_, screen_, decoder_);
    screen::pagesAtEnd(pages_, screen_, false);
    return std::move(text_.text);
  }

 private:
  bool takePage(const screen::Screen& page, uint32_t, uint32_t mark, bool) override {
    if (mark != 0) screen::renderPageMark(text_, mark);
    screen::renderText(text_, page, screen::RenderSettings{});
    return true;
  }

  std::unique_ptr<display::ByteSource> source_;
  display::Decoder decoder_;
  screen::ViewSettings settings_;
  screen::Screen screen_;
  screen::Pages pages_;
  screen::StringSink text_;
};

// The document a command's first argument names: its URI, or an object with one.
bool commandDocument(const Json& params, std::string* uri) {
  const Json* arguments = member(params, "arguments");
  if (arguments == nullptr || !arguments->is_array() || arguments->empty()) return false;
  const Json& first = (*arguments)[0];
  if (first.is_string()) {
    *uri = first.get_ref<const std::string&>();
    return true;
  }
  return stringMember(first, "uri", uri);
}

}  // namespace

Reply executeCommand(Server& server, const Json& params) {
  std::string command;
  if (!stringMember(params, "command", &command)) return failure(kInvalidParams, "no command");
  if (command != kPreviewCommand) return failure(kInvalidParams, "unknown command " + command);
  std::string uri;
  if (!commandDocument(params, &uri)) {
    return failure(kInvalidParams, "irtl.preview takes the URI of a document");
  }
  Document* document = findDocument(server, uri);
  if (document == nullptr) return failure(kInvalidParams, "the document is not open: " + uri);
  PagesAsText pages;
  SourceText source{document->bytes, document->name, document->directory, document->path};
  CompileResult compiled = compileDocument(*server.platform, source, nullptr, &pages);
  Reply reply;
  reply.result = Json::object();
  reply.result["size"] = compiled.displayBytes;
  reply.result["text"] = pages.finish();
  return reply;
}

}  // namespace irtl::lsp
