// The SAUCE record through the programs: ans2irtl art.ans x.irt, then irtlview --source x.irt
// --ans y.ans, gives y.ans the record of art.ans field for field (all but the size of the art,
// which is y.ans's own), the bytes that no text may hold as they are among them.
#include <gtest/gtest.h>

#include <string>

#include "ansi/art_files_for_test.h"
#include "ansi/sauce.h"
#include "viewer/process_for_test.h"

namespace irtl::viewer {
namespace {

ansi::Sauce recordOfFile(const std::string& name) {
  std::string bytes = readWhole(name);
  ansi::Sauce sauce;
  EXPECT_TRUE(ansi::readSauce(reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size()),
                              bytes.size(), sauce))
      << name;
  return sauce;
}

void expectSameRecord(const ansi::Sauce& got, const ansi::Sauce& want) {
  EXPECT_EQ(got.title, want.title);
  EXPECT_EQ(got.author, want.author);
  EXPECT_EQ(got.group, want.group);
  EXPECT_EQ(got.date, want.date);
  EXPECT_EQ(got.dataType, want.dataType);
  EXPECT_EQ(got.fileType, want.fileType);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got.info[i], want.info[i]) << "TInfo" << i + 1;
  EXPECT_EQ(got.flags, want.flags);
  EXPECT_EQ(got.font, want.font);
  EXPECT_EQ(got.commentLines, want.commentLines);
  EXPECT_EQ(got.comments, want.comments);
}

TEST(SauceRoundTrip, TheRecordOfTheArtComesBackFieldForField) {
  ScratchDirectory dir;
  struct Case {
    const char* name;
    ansi::SauceFields record;
  };
  ansi::SauceFields full;
  full.info1 = 80;
  full.info2 = 2;
  full.title = "Dark] Tower \\ \"x\" \x01\x1A\xC9\xCD\xFF";
  full.author = "Ada [Lovelace]";
  full.group = "Kite\tGroup\r\n";
  full.date = "19961231";
  full.flags = 0x15;  // iCE colours, 9-pixel letters, square pixels
  full.font = "IBM VGA 866";
  full.comments = {"Greets to ] all", "", std::string(64, ']'), "\x1B[2J and \\x5D"};
  ansi::SauceFields plain;
  plain.info1 = 80;
  plain.info2 = 2;
  plain.title = "Plain";
  plain.flags = 0x02;
  plain.font = "IBM VGA";
  const Case cases[] = {{"every field", full}, {"a plain record", plain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeWhole(dir / "art.ans",
               "\x1b[1;33mHi\x1b[0m!\r\n\x1b[5;44mthere" + ansi::sauceTail(c.record));
    ASSERT_EQ(shell(shellQuoted(ANS2IRTL_PATH) + " " + shellQuoted(dir / "art.ans") + " " +
                    shellQuoted(dir / "x.irt") + " 2>/dev/null"),
              0);
    ASSERT_EQ(shell(shellQuoted(IRTLVIEW_PATH) + " --source " + shellQuoted(dir / "x.irt") +
                    " --ans " + shellQuoted(dir / "y.ans") + " 2>" + shellQuoted(dir / "err.txt")),
              0);
    EXPECT_EQ(readWhole(dir / "err.txt"), "");
    expectSameRecord(recordOfFile(dir / "y.ans"), recordOfFile(dir / "art.ans"));
  }
}

}  // namespace
}  // namespace irtl::viewer
