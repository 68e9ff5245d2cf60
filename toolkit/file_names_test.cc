#include "toolkit/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace irtl::toolkit {
namespace {

TEST(FileNames, FileInDirectoryTakesTheLastPartWithoutItsExtension) {
  struct Case {
    std::string_view directory;
    std::string_view input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"out", "art.ans", "out/art.irt"},
      {"out/", "art/logo.ans", "out/logo.irt"},
      {"out", "a.b/logo", "out/logo.irt"},          // a dot in a directory is no extension
      {"out", "logo.tar.ans", "out/logo.tar.irt"},  // only the last extension goes
      {"out", ".profile", "out/.profile.irt"},      // a leading dot starts no extension
      {"out", "logo.", "out/logo.irt"},
      {"/", "logo.ans", "/logo.irt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileInDirectory(c.directory, c.input, ".irt"), c.expected)
        << c.directory << " " << c.input;
  }
}

TEST(FileNames, ExtensionAtIsTheLastDotOfTheLastPart) {
  EXPECT_EQ(extensionAt("page.png"), 4u);
  EXPECT_EQ(extensionAt("a.b/page"), 8u);
  EXPECT_EQ(extensionAt("dir/.page"), 9u);
  EXPECT_EQ(extensionAt("page"), 4u);
}

}  // namespace
}  // namespace irtl::toolkit
