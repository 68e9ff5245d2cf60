#include "viewer/gallery.h"

#include "screen/html_text.h"
#include "toolkit/file_names.h"
#include "toolkit/shown_text.h"

namespace irtl::viewer {

namespace {

using screen::appendEscaped;
using screen::appendLinkEscaped;

// The cards stand in rows as wide as the window, each a small view of the first page (the top
// of a tall one) over its facts. Pictures keep their pixels square when shown small.
constexpr std::string_view kStyle =
    "body{margin:0;padding:16px;background:#202020;color:#d0d0d0;font:14px/1.4 sans-serif}\n"
    "h1{margin:0 0 16px;font-size:18px}\n"
    "a{color:#55ffff}\n"
    ".g{display:flex;flex-wrap:wrap;gap:16px;margin:0;padding:0;list-style:none}\n"
    ".g>li{width:320px;padding:8px;background:#303030}\n"
    ".t{display:block;width:320px;height:240px;overflow:hidden;background:#000}\n"
    ".t img{display:block;width:320px;image-rendering:pixelated}\n"
    ".t iframe{display:block;width:640px;height:480px;border:0;transform:scale(.5);"
    "transform-origin:0 0;pointer-events:none}\n"
    ".n{margin:8px 0 2px;font-weight:bold;overflow-wrap:anywhere}\n"
    ".f{margin:0;color:#aaa}\n"
    ".f dt{display:inline;color:#888}.f dd{display:inline;margin:0 0 0 4px}\n"
    ".f dd::after{content:\"\";display:block}\n";

std::string number(uint64_t value) {
  return std::to_string(value);
}

void appendLink(std::string& out, std::string_view file, std::string_view text) {
  out.append("<a href=\"");
  appendLinkEscaped(out, file);
  out.append("\">");
  out.append(text);
  out.append("</a>");
}

void appendField(std::string& out, std::string_view label, std::string_view pcText) {
  if (pcText.empty()) return;
  out.append("<dt>").append(label).append("</dt><dd>");
  screen::appendPcTextEscaped(out, pcText);
  out.append("</dd>");
}

void appendEntry(std::string& out, const GalleryEntry& entry, bool pictures) {
  std::string name;
  appendEscaped(name, toolkit::shownName(entry.name));
  const std::string& first = entry.files.front();
  out.append("<li><a class=\"t\" href=\"");
  appendLinkEscaped(out, first);
  out.append("\">");
  if (pictures) {
    out.append("<img src=\"");
    appendLinkEscaped(out, first);
    out.append("\" alt=\"").append(name).append("\">");
  } else {
    out.append("<iframe tabindex=\"-1\" scrolling=\"no\" title=\"").append(name);
    out.append("\" src=\"");
    appendLinkEscaped(out, first);
    out.append("\"></iframe>");
  }
  out.append("</a>\n<p class=\"n\">");
  appendLink(out, first, name);
  out.append("</p>\n<dl class=\"f\"><dt>size</dt><dd>80 &times; " + number(entry.rows) + " cells");
  if (entry.width != 0) {
    out.append(", " + number(entry.width) + " &times; " + number(entry.height) + " pixels");
  }
  out.append("</dd><dt>pages</dt><dd>" + number(entry.pages));
  // A picture for each page: each page its link.
  if (entry.files.size() > 1) {
    out.push_back(':');
    for (size_t i = 0; i < entry.files.size(); ++i) {
      out.push_back(' ');
      appendLink(out, entry.files[i], number(i + 1));
    }
  }
  out.append("</dd>");
  appendField(out, "title", entry.title);
  appendField(out, "author", entry.author);
  appendField(out, "group", entry.group);
  out.append("</dl></li>\n");
}

}  // namespace

std::string galleryFileIn(std::string_view directory) {
  return toolkit::fileInDirectory(directory, "index", ".html");
}

std::string galleryPage(std::string_view directory, const std::vector<GalleryEntry>& entries,
                        bool pictures) {
  std::string shownDirectory;
  appendEscaped(shownDirectory, toolkit::shownName(directory));
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>irtlview: ";
  page.append(shownDirectory).append("</title>\n<style>\n").append(kStyle);
  std::string what = pictures ? " picture" : " page";
  if (entries.size() != 1) what.push_back('s');
  page.append("</style></head><body>\n<h1>" + shownDirectory + ": " + number(entries.size()) +
              what + "</h1>\n<ul class=\"g\">\n");
  for (const GalleryEntry& entry : entries) appendEntry(page, entry, pictures);
  page.append("</ul>\n</body></html>\n");
  return page;
}

}  // namespace irtl::viewer
