// A document is named as irtc run in the server's base directory would be given it: by its path
// below the base, or by its whole path; on Windows drives and names in any case count too.
#include "lsp/documents.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/name_syntax.h"

namespace irtl::lsp {
namespace {

TEST(Documents, ADocumentIsNamedByItsPathBelowTheBase) {
  struct Case {
    std::string_view base;
    std::string_view uri;
    std::string_view posix;
    std::string_view windows;
  };
  const Case cases[] = {
      {"/boards", "file:///boards/menu.irt", "menu.irt", "menu.irt"},
      {"/", "file:///boards/menu.irt", "boards/menu.irt", "boards/menu.irt"},
      {"/board", "file:///boards/menu.irt", "/boards/menu.irt", "/boards/menu.irt"},
      {"", "file:///boards/menu.irt", "/boards/menu.irt", "/boards/menu.irt"},
      {"C:/Boards", "file:///c%3A/Boards/sub/menu.irt", "/c:/Boards/sub/menu.irt", "sub/menu.irt"},
      {"c:/", "file:///C:/menu.irt", "/C:/menu.irt", "menu.irt"},
      {"c:/Board", "file:///c%3A/Boards/menu.irt", "/c:/Boards/menu.irt", "c:/Boards/menu.irt"},
  };
  for (const Case& c : cases) {
    Document document;
    startDocument(document, c.uri, 1, "Hi", c.base);
    EXPECT_EQ(document.name, kNamesHaveDrives ? c.windows : c.posix) << c.base << " " << c.uri;
    EXPECT_EQ(document.directory, c.base);
  }
}

}  // namespace
}  // namespace irtl::lsp
