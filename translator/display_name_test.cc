// The name that the comment tokens show for the input argument.
#include <gtest/gtest.h>

#include <string>

#include "translator/test_support.h"

namespace irtl {
namespace {

TEST(DisplayName, ShownInBothCommentTokens) {
  struct NameCase {
    const char* argument;
    const char* shown;
  };
  const NameCase cases[] = {
      {"C:\\X\\ABC.TXT", "abc.txt"},
      {"C:\\DATA\\LOGO.BIN", "logo.bin"},
      {"B:PIC.DAT", "pic.dat"},
      {"..\\ART\\Menu.Ans", "menu.ans"},
      // The forward slash is an ordinary character.
      {"art/sub/Menu.ANS", "art/sub/menu.ans"},
      {"C:art/Menu.Ans", "art/menu.ans"},
      // Only the first colon ends the drive, and it goes even when a backslash comes first.
      {"A:B:C.BIN", "b:c.bin"},
      {"DIR\\A:B.BIN", "b.bin"},
      {"C:\\DIR\\", ""},
      // Only A to Z fold: the neighbours of both letter ranges and bytes above 127 stay.
      {"@AZ[`az{.BIN", "@az[`az{.bin"},
      {"\xC9T\xC9.BIN", "\xC9t\xC9.bin"},
      // A "]" would end the comment token early.
      {"PIC[1].DAT", "pic[1).dat"},
      {"C:\\A]B\\X]]Y.BIN", "x))y.bin"},
      // The text goes out in text mode: each LF as CR LF, a CR as it is.
      {"A\nB.BIN", "a\r\nb.bin"},
      {"A\r\nB\r.BIN", "a\r\r\nb\r.bin"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.argument);
    MemoryPlatform platform;
    std::string argument = c.argument;
    if (argument.find('/') != std::string::npos) {
      platform.addDirectory(argument.substr(0, argument.rfind('/')));
    }
    platform.addFile(argument, "");
    EXPECT_EQ(translator::runWith(platform, {"bin2irtl", argument, "OUT.IRT"}), 0);
    const std::string* out = platform.file("OUT.IRT");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, translator::headerToken(c.shown) + translator::trailerToken(c.shown, "0", "0"));
  }
}

}  // namespace
}  // namespace irtl
