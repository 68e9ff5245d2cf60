// The gallery of a batch (-o DIR --index): DIR/index.html, a page of every picture or web page
// the batch wrote, each with its name, its size, its pages and the title, author and group of
// its SAUCE record where it has one, linking to the files. Plain HTML and CSS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace irtl::viewer {

// DIR/index.html.
std::string galleryFileIn(std::string_view directory);

struct GalleryEntry {
  std::string name;                // the input's file name, without its directories
  std::vector<std::string> files;  // the files written for it, in DIR: a page each, or one page
  uint32_t pages = 0;
  uint32_t rows = 0;  // of the first page's picture, 80 columns each
  // Of the first page's picture, in pixels; 0 for a web page.
  uint32_t width = 0;
  uint64_t height = 0;
  // The SAUCE record's fields, PC characters; empty where unknown.
  std::string title;
  std::string author;
  std::string group;
};

// The whole page; `directory` names the folder in its title, `pictures` tells PNG pictures
// (shown small, each a link to its file) from web pages (shown small in a frame).
std::string galleryPage(std::string_view directory, const std::vector<GalleryEntry>& entries,
                        bool pictures);

}  // namespace irtl::viewer
