// Documents' URIs and the paths of the files they include, as the system spells names: on
// POSIX every "/" path as it stands; on Windows a drive's path without the URI's leading "/",
// and "\" a separator like "/".
#include "lsp/file_uri.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/name_syntax.h"

namespace irtl::lsp {
namespace {

TEST(FileUri, PathsOfUrisAndUrisOfPaths) {
  EXPECT_EQ(pathOfUri("file:///a%20b/c.irt"), "/a b/c.irt");
  EXPECT_EQ(pathOfUri("FILE://localhost/x.irt?query#part"), "/x.irt");
  EXPECT_EQ(pathOfUri("file://server/x.irt"), "");
  EXPECT_EQ(pathOfUri("file:///a%00b"), "");
  EXPECT_EQ(pathOfUri("untitled:Untitled-1"), "");
  EXPECT_EQ(uriOfPath("/a b/c.irt"), "file:///a%20b/c.irt");
  // VS Code on Windows escapes the drive's colon; Neovim does not.
  std::string_view drive = kNamesHaveDrives ? "c:/Boards/menu.irt" : "/c:/Boards/menu.irt";
  EXPECT_EQ(pathOfUri("file:///c%3A/Boards/menu.irt"), drive);
  EXPECT_EQ(pathOfUri("file:///c:/Boards/menu.irt"), drive);
  EXPECT_EQ(uriOfPath(drive), "file:///c%3A/Boards/menu.irt");
  EXPECT_EQ(uriOfPath("d:\\Boards\\menu.irt"),
            kNamesHaveDrives ? "file:///d%3A/Boards/menu.irt" : "file://d%3A%5CBoards%5Cmenu.irt");
}

TEST(FileUri, NormalPaths) {
  struct Case {
    std::string_view path;
    std::string_view normal;
  };
  const Case posix[] = {
      {"/a/./b//../c.irt", "/a/c.irt"},
      {"/c.irt", "/c.irt"},
      {"/..", "/"},
      {"/a\\b/c.irt", "/a\\b/c.irt"},
  };
  const Case windows[] = {
      {"c:/a/./b//../c.irt", "c:/a/c.irt"},
      {"C:\\Boards\\sub\\..\\menu.irt", "C:/Boards/menu.irt"},
      {"c:/menu.irt", "c:/menu.irt"},
      {"c:\\..", "c:/"},
  };
  for (const Case& c : kNamesHaveDrives ? std::span<const Case>(windows) : posix) {
    EXPECT_EQ(normalPath(c.path), c.normal) << c.path;
  }
}

}  // namespace
}  // namespace irtl::lsp
