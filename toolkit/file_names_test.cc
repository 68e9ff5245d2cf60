#include "toolkit/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/name_syntax.h"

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

// On Windows a backslash separates the parts of a name too, and a drive begins it; on POSIX
// both are bytes of a name.
TEST(FileNames, PartsAreSeparatedAsTheSystemSeparatesThem) {
  struct Case {
    std::string_view directory;
    std::string_view input;
    std::string_view posix;
    std::string_view windows;
  };
  const Case cases[] = {
      {"out", "art\\logo.ans", "out/art\\logo.irt", "out/logo.irt"},
      {"out\\", "logo.ans", "out\\/logo.irt", "out\\logo.irt"},
      {"c:", "d:logo.ans", "c:/d:logo.irt", "c:logo.irt"},
      {"c:\\out", "c:\\art\\logo.ans", "c:\\out/c:\\art\\logo.irt", "c:\\out/logo.irt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileInDirectory(c.directory, c.input, ".irt"), kNamesHaveDrives ? c.windows : c.posix)
        << c.directory << " " << c.input;
  }
  EXPECT_EQ(extensionAt("a.b\\page"), kNamesHaveDrives ? 8u : 1u);
}

// The directory keeps the root's separator and a drive alone; on POSIX a backslash and a
// colon are bytes of a part like any other.
TEST(FileNames, DirectoryAndLastPartAreSplitAtTheLastSeparator) {
  struct Case {
    std::string_view name;
    std::string_view posixDirectory;
    std::string_view posixPart;
    std::string_view windowsDirectory;
    std::string_view windowsPart;
  };
  const Case cases[] = {
      {"a/b/c.irt", "a/b", "c.irt", "a/b", "c.irt"},
      {"/c.irt", "/", "c.irt", "/", "c.irt"},
      {"c.irt", "", "c.irt", "", "c.irt"},
      {"a//c.irt", "a/", "c.irt", "a/", "c.irt"},
      {"C:\\Boards\\menu.irt", "", "C:\\Boards\\menu.irt", "C:\\Boards", "menu.irt"},
      {"c:/menu.irt", "c:", "menu.irt", "c:/", "menu.irt"},
      {"c:menu.irt", "", "c:menu.irt", "c:", "menu.irt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directoryOf(c.name), kNamesHaveDrives ? c.windowsDirectory : c.posixDirectory)
        << c.name;
    EXPECT_EQ(baseNameOf(c.name), kNamesHaveDrives ? c.windowsPart : c.posixPart) << c.name;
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
