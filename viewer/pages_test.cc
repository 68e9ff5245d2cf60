// Whole runs of irtlview over the in-memory platform: pages, the key at each pause, colours,
// many files into a directory, pictures without their library, and --watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/ansilove_library.h"
#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"
#include "viewer/process_for_test.h"

namespace irtl {
namespace {

using testkit::compileIrtl;

int run(MemoryPlatform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  return testkit::runWith(platform, runViewer, args);
}

const std::string kOpen = "\xC2\xAB";   // «
const std::string kClose = "\xC2\xBB";  // »
std::string marker(const std::string& name) {
  return kOpen + name + kClose;
}

TEST(ViewerPages, TheWelcomeExampleShowsItsScreenAtThePause) {
  MemoryPlatform platform;
  platform.addFile("welcome.irt", viewer::readWhole(IRTL_EXAMPLES_DIR "/welcome.irt"));
  EXPECT_EQ(run(platform, {"--text", "--source", "welcome.irt"}), kViewed);
  std::string box;
  for (int i = 0; i < 39; ++i) box += "\xE2\x95\x90";  // ═
  // The clear after the pause ends the file with an empty screen: no page of its own.
  EXPECT_EQ(platform.stdoutBytes(),
            "\n"
            "\xE2\x95\x94" +
                box +
                "\xE2\x95\x97\n"
                "\xE2\x95\x91        Welcome to the board!         \xE2\x95\x91\n"
                "\xE2\x95\x9A" +
                box +
                "\xE2\x95\x9D\n"
                "\n"
                "Hello " +
                marker("user") + " of " + marker("city") + ". Today is " + marker("date") + ", " +
                marker("time") +
                ".\n"
                "You have " +
                marker("remain") +
                " minutes left.\n"
                "\n"
                "Read the new bulletins!   [ press any key ]\n" +
                marker("pause") + "\n");
}

TEST(ViewerPages, EachPauseAndTheEnd) {
  struct Case {
    const char* name;
    std::string source;
    std::string shown;
  };
  const std::string pause = marker("pause");
  const Case cases[] = {
      {"no pause: one page", "abc", "abc\n"},
      {"pages marked in order", "one[pause][cls]two[pause]three",
       "--- page 1 ---\none" + pause + "\n--- page 2 ---\ntwo" + pause + "\n--- page 3 ---\ntwo" +
           pause + "three\n"},
      {"a file that ends at its pause", "a[pause]", "a" + pause + "\n"},
      {"nothing shown changes after the pause", "a[pause][red]", "a" + pause + "\n"},
      {"cleared after the pause, nothing after", "a[pause][cls]\r\n", "a" + pause + "\n"},
      {"cleared after the pause, then written", "a[pause][cls]b",
       "--- page 1 ---\na" + pause + "\n--- page 2 ---\nb\n"},
      {"only a clear: its one page", "[cls]", "\n"},
      {"two pauses at one screen", "a[pause][pause]",
       "--- page 1 ---\na" + pause + "\n--- page 2 ---\na" + pause + pause + "\n"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", compileIrtl(c.source));
    EXPECT_EQ(run(platform, {"--text", "in.bin"}), kViewed) << c.name;
    EXPECT_EQ(platform.stdoutBytes(), c.shown) << c.name;
    EXPECT_EQ(platform.stderrBytes(), "") << c.name;
  }
}

// A blank on attribute 80h after the clear blinks on black, which shows nothing; in iCE colours
// it stands on dark grey, and the end is a page of its own.
TEST(ViewerPages, TheEndAfterAClearIsJudgedInTheColoursShown) {
  const std::string pause = marker("pause");
  MemoryPlatform platform;
  platform.addFile("in.bin", compileIrtl("a[pause][cls][black on darkgray] "));
  EXPECT_EQ(run(platform, {"--text", "in.bin"}), kViewed);
  EXPECT_EQ(platform.stdoutBytes(), "a" + pause + "\n");
  MemoryPlatform ice;
  ice.addFile("in.bin", compileIrtl("a[pause][cls][black on darkgray] "));
  EXPECT_EQ(run(ice, {"--ice", "--text", "in.bin"}), kViewed);
  EXPECT_EQ(ice.stdoutBytes(), "--- page 1 ---\na" + pause + "\n--- page 2 ---\n\n");
}

TEST(ViewerPages, OnePagePicked) {
  const std::string display = compileIrtl("one[pause][cls]two[pause]three[pause][cls]");
  const std::string pause = marker("pause");
  struct Case {
    std::vector<std::string> options;
    std::string shown;
  };
  const Case cases[] = {
      {{"--page", "1"}, "one" + pause + "\n"},
      {{"--stop-at-pause"}, "one" + pause + "\n"},
      {{"--page=2"}, "two" + pause + "\n"},
      {{"--page", "3"}, "two" + pause + "three" + pause + "\n"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", display);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--text", "in.bin"});
    EXPECT_EQ(run(platform, args), kViewed) << c.options[0];
    EXPECT_EQ(platform.stdoutBytes(), c.shown) << c.options[0];
  }
  MemoryPlatform missing;
  missing.addFile("in.bin", display);
  EXPECT_EQ(run(missing, {"--page", "4", "--text", "in.bin"}), kViewerInputFailed);
  EXPECT_EQ(missing.stderrBytes(), "irtlview: no page 4 in in.bin: it has 3 pages\n");
  EXPECT_EQ(missing.stdoutBytes(), "");
}

TEST(ViewerPages, OneFilePerPage) {
  MemoryPlatform platform;
  platform.addFile("in.bin", compileIrtl("one[pause]two[pause]three"));
  platform.addDirectory("art");
  EXPECT_EQ(run(platform, {"in.bin", "--ans", "art/screen.ans"}), kViewed);
  for (const char* name : {"art/screen.ans", "art/screen-2.ans", "art/screen-3.ans"}) {
    ASSERT_TRUE(platform.hasFile(name)) << name;
    EXPECT_TRUE(platform.file(name)->starts_with("\x1b[0mone")) << name;
  }
  EXPECT_NE(platform.file("art/screen-3.ans")->find("three"), std::string::npos);
  EXPECT_FALSE(platform.hasFile("art/screen-4.ans"));

  // Pages need files of their own: the standard output takes one.
  MemoryPlatform piped;
  piped.addFile("in.bin", compileIrtl("one[pause]two"));
  EXPECT_EQ(run(piped, {"in.bin", "--ans", "-"}), kViewerOutputFailed);
  EXPECT_EQ(piped.stderrBytes(),
            "irtlview: more than one page for the standard output: pick one with --page N\n");
  EXPECT_EQ(piped.stdoutBytes(), "");
  MemoryPlatform picked;
  picked.addFile("in.bin", compileIrtl("one[pause]two"));
  EXPECT_EQ(run(picked, {"in.bin", "--format", "ans", "--page", "2"}), kViewed);
  EXPECT_TRUE(picked.stdoutBytes().starts_with("\x1b[0mone")) << picked.stdoutBytes();

  // A run that fails leaves no page in place.
  MemoryPlatform failing;
  failing.addFile("in.bin", compileIrtl("one[pause]two[pause]three"));
  failing.failOpen("out-3.ans", kAccessDenied);
  EXPECT_EQ(run(failing, {"in.bin", "--ans", "out.ans"}), kViewerOutputFailed);
  EXPECT_EQ(failing.stderrBytes(), "irtlview: cannot create out-3.ans: Permission denied\n");
  EXPECT_FALSE(failing.hasFile("out.ans"));
  EXPECT_FALSE(failing.hasFile("out-2.ans"));
  EXPECT_EQ(failing.unfinishedOutputCount(), 0u) << "the pages written are removed";

  // The pages wait closed for the end: a file with many pauses needs no descriptor for each.
  MemoryPlatform many;
  std::string pages;
  for (int page = 1; page <= 300; ++page) pages += "page " + std::to_string(page) + "[pause]";
  many.addFile("in.bin", compileIrtl(pages));
  many.limitOpenHandles(8);
  EXPECT_EQ(run(many, {"in.bin", "--ans", "p.ans"}), kViewed) << many.stderrBytes();
  ASSERT_TRUE(many.hasFile("p-300.ans"));
  EXPECT_TRUE(many.file("p-300.ans")->starts_with("\x1b[0mpage 1")) << "one screen";
  EXPECT_NE(many.file("p-300.ans")->find("page 300"), std::string::npos);
  EXPECT_FALSE(many.hasFile("p-301.ans"));
}

TEST(ViewerPages, PicturesWantTheirLibrary) {
  if (!picture::kPicturesBuilt) GTEST_SKIP() << "this build draws no pictures";
  MemoryPlatform platform;
  platform.addFile("in.bin", "hi");
  EXPECT_EQ(run(platform, {"in.bin", "--png", "out.png"}), kViewerOutputFailed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlview: cannot draw pictures: libansilove.so.1: the library cannot be loaded "
            "(Debian's package libansilove1)\n");
  EXPECT_FALSE(platform.hasFile("out.png"));
}

// libpng writes no picture higher than 1,000,000 pixels: 62,500 rows of 16. A taller page is
// refused before anything is drawn, made or loaded for it.
// The rows of a picture are the font's, stretched by the DOS aspect ratio (1.35, the rest of a
// pixel dropped) and scaled: floor(rows * height * 1.35) * scale pixels.
TEST(ViewerPages, APictureTallerThanPngAllowsIsRefused) {
  if (!picture::kPicturesBuilt) GTEST_SKIP() << "this build draws no pictures";
  auto tooTall = [](const std::string& name, uint32_t rows, uint32_t most) {
    return "irtlview: cannot draw " + name + ": the page has " + std::to_string(rows) +
           " rows; a PNG picture holds at most " + std::to_string(most) +
           " (1000000 pixels high)\n";
  };
  const std::string noLibrary =
      "irtlview: cannot draw pictures: libansilove.so.1: the library cannot be loaded "
      "(Debian's package libansilove1)\n";
  // A glyph on row `rows`.
  auto reaching = [](uint32_t rows) { return std::string(rows - 1, '\n') + "x"; };
  struct Case {
    const char* name;
    std::string display;
    std::vector<std::string> options;
    std::string message;
  };
  const Case cases[] = {
      {"62,501 rows", reaching(62501), {}, tooTall("out.png", 62501, 62500)},
      // Only the picture library, which the in-memory platform lacks, stops these.
      {"62,500 rows: as high as a picture may be", reaching(62500), {}, noLibrary},
      {"line ends below the last row written make no rows of the picture",
       "x" + std::string(62500, '\n'),
       {},
       noLibrary},
      {"8 pixels a row", reaching(62501), {"--font", "80x50"}, noLibrary},
      {"scaled by 3", reaching(20834), {"--scale", "3"}, tooTall("out.png", 20834, 20833)},
      {"the DOS aspect ratio", reaching(46297), {"--dos-aspect"}, tooTall("out.png", 46297, 46296)},
      {"the DOS aspect ratio, as high as may be", reaching(46296), {"--dos-aspect"}, noLibrary},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", c.display);
    std::vector<std::string> arguments = {"in.bin", "--png", "out.png"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(run(platform, arguments), kViewerOutputFailed) << c.name;
    EXPECT_EQ(platform.stderrBytes(), c.message) << c.name;
    EXPECT_FALSE(platform.hasFile("out.png")) << c.name;
    EXPECT_EQ(platform.unfinishedOutputCount(), 0u) << c.name;
  }
  // The page picked is the one measured.
  MemoryPlatform second;
  second.addFile("in.bin", compileIrtl("one[pause]") + reaching(62501));
  EXPECT_EQ(run(second, {"in.bin", "--page", "2", "--png", "out.png"}), kViewerOutputFailed);
  EXPECT_EQ(second.stderrBytes(), tooTall("out-2.png", 62501, 62500));
  EXPECT_EQ(second.unfinishedOutputCount(), 0u);
}

// The gallery of a batch: an entry for each input shown whole, in the order given, with its
// name and fields escaped and its files linked by names escaped byte for byte; an input that
// failed has none. Its SAUCE fields are PC characters.
TEST(ViewerPages, TheGalleryOfABatch) {
  MemoryPlatform platform;
  platform.addFile("a&b<1>.bin", compileIrtl("one[pause][cls]two"));
  platform.addFile("plain.bin", "hello");
  std::string record =
      "\x1A"
      "SAUCE00"
      "Tit<le> \x81" +
      std::string(26, ' ') + "A&uthor" + std::string(13, ' ') + "Group\"s" + std::string(13, ' ') +
      "20260101" + std::string("\x05\0\0\0\x01\x01\x50\0\x01\0\0\0\0\0\0\0", 16) +
      std::string(22, '\0');
  platform.addFile("art.ans", "\x1b[1;33;44mart" + record);
  EXPECT_EQ(run(platform, {"-o", "out", "--format", "html", "--index", "a&b<1>.bin", "missing.bin",
                           "plain.bin", "art.ans"}),
            2);
  const std::string* gallery = platform.file("out/index.html");
  ASSERT_NE(gallery, nullptr) << platform.stderrBytes();
  auto at = [&](const std::string& text) { return gallery->find(text); };
  EXPECT_NE(at("<title>irtlview: out</title>"), std::string::npos);
  EXPECT_NE(at("<h1>out: 3 pages</h1>"), std::string::npos);
  size_t first = at("<p class=\"n\"><a href=\"a%26b%3C1%3E.html\">a&amp;b&lt;1&gt;.bin</a></p>");
  size_t second = at("<a href=\"plain.html\">plain.bin</a>");
  size_t third = at("<a href=\"art.html\">art.ans</a>");
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos) << *gallery;
  EXPECT_EQ(at("missing"), std::string::npos);
  EXPECT_NE(at("<iframe tabindex=\"-1\" scrolling=\"no\" title=\"a&amp;b&lt;1&gt;.bin\" "
               "src=\"a%26b%3C1%3E.html\"></iframe>"),
            std::string::npos);
  EXPECT_NE(at("<dt>size</dt><dd>80 &times; 1 cells</dd><dt>pages</dt><dd>2</dd></dl>"),
            std::string::npos)
      << "the first page's rows, both pages in the one web page";
  EXPECT_NE(at("<dt>title</dt><dd>Tit&lt;le&gt; \xC3\xBC</dd><dt>author</dt><dd>A&amp;uthor</dd>"
               "<dt>group</dt><dd>Group\"s</dd>"),
            std::string::npos)
      << *gallery;
  EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
}

// The gallery takes the place of no input: when it would, it is not made, and the batch fails.
TEST(ViewerPages, TheGalleryReplacesNoInput) {
  MemoryPlatform platform;
  platform.addFile("out/index.html", "keep");
  platform.addLink("screen.bin", "out/index.html");
  EXPECT_EQ(run(platform, {"-o", "out", "--format", "html", "--index", "screen.bin"}),
            kViewerOutputFailed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlview: cannot create out/index.html: it is the display file\n");
  ASSERT_NE(platform.file("out/index.html"), nullptr);
  EXPECT_EQ(*platform.file("out/index.html"), "keep");
  EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
}

// In a terminal each page replaces the screen, as the caller sees it, and a pause shows no
// marker; without a key between them, pages stand one under another, marked.
TEST(ViewerPages, AKeyAtEachPauseInATerminal) {
  const std::string clear = "\x1b[H\x1b[2J";
  const std::string prompt2 = "-- press a key for page 2, q to stop --\r\x1b[K";
  const std::string prompt3 = "-- press a key for page 3, q to stop --\r\x1b[K";
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string keys;
    bool keyboard;
    std::string shown;
  };
  const Case cases[] = {
      {"a key for each page",
       {},
       "xy",
       true,
       clear + "a\n" + prompt2 + clear + "ab\n" + prompt3 + clear + "abc\n"},
      {"q stops", {}, "xq", true, clear + "a\n" + prompt2 + clear + "ab\n" + prompt3},
      {"no keyboard: every page at once",
       {},
       "",
       false,
       "--- page 1 ---\na\n--- page 2 ---\nab\n--- page 3 ---\nabc\n"},
      {"one page picked", {"--page", "2"}, "", false, clear + "ab\n"},
      {"the pause is a command without a glyph",
       {"--page", "1", "--show-codes"},
       "",
       true,
       clear + "a\ncodes:\n  row 1, column 2, byte 1: pause\n"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", compileIrtl("a[pause]b[pause]c"));
    platform.setTerminal(kStdoutHandle, true);
    platform.setTerminal(kStdinHandle, c.keyboard);
    platform.setEnvironment("NO_COLOR", "1");
    platform.pressKeys(c.keys);
    std::vector<std::string> args = c.options;
    args.push_back("in.bin");
    EXPECT_EQ(run(platform, args), kViewed) << c.name;
    EXPECT_EQ(platform.stdoutBytes(), c.shown) << c.name;
  }
}

TEST(ViewerPages, ColourForATerminalUnlessSaidOtherwise) {
  const std::string blanks(79, ' ');
  const std::string sixteen = "\x1b[0;31;40mx\x1b[0;37;40m" + blanks + "\x1b[0m\n";
  const std::string exact =
      "\x1b[0;38;2;170;0;0;48;2;0;0;0mx\x1b[0;38;2;170;170;170;48;2;0;0;0m" + blanks + "\x1b[0m\n";
  const std::string plain = "x\n";
  // On a terminal the page replaces the screen.
  const std::string clear = "\x1b[H\x1b[2J";
  struct Case {
    const char* name;
    bool terminal;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> options;
    std::string shown;
  };
  const Case cases[] = {
      {"a pipe", false, {}, {}, plain},
      {"a terminal", true, {}, {}, clear + sixteen},
      {"NO_COLOR", true, {{"NO_COLOR", "1"}}, {}, clear + plain},
      {"an empty NO_COLOR", true, {{"NO_COLOR", ""}}, {}, clear + sixteen},
      {"always, into a pipe", false, {{"NO_COLOR", "1"}}, {"--color", "always"}, sixteen},
      {"never", true, {}, {"--color=never"}, clear + plain},
      {"auto", true, {}, {"--color", "auto"}, clear + sixteen},
      {"24-bit colour", true, {{"COLORTERM", "truecolor"}}, {}, clear + exact},
      {"24bit", false, {{"COLORTERM", "24bit"}}, {"--color", "always"}, exact},
      {"24-bit colour, but a pipe", false, {{"COLORTERM", "truecolor"}}, {}, plain},
      {"another COLORTERM", true, {{"COLORTERM", "yes"}}, {}, clear + sixteen},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile("in.bin", compileIrtl("[red]x"));
    platform.setTerminal(kStdoutHandle, c.terminal);
    for (const auto& [name, value] : c.environment) platform.setEnvironment(name, value);
    std::vector<std::string> args = c.options;
    args.push_back("in.bin");
    EXPECT_EQ(run(platform, args), kViewed) << c.name;
    EXPECT_EQ(platform.stdoutBytes(), c.shown) << c.name;
  }
}

TEST(ViewerPages, ManyFilesIntoADirectory) {
  MemoryPlatform platform;
  platform.addDirectory("out");
  platform.addDirectory("sub");
  platform.addFile("a.bin", "A");
  platform.addFile("sub/b.x.bin", compileIrtl("B[pause]C"));
  platform.addFile("sub/a.bin", "again");
  EXPECT_EQ(run(platform, {"-o", "out", "--format", "text", "a.bin", "missing.bin", "sub/b.x.bin",
                           "sub/a.bin"}),
            kViewerInputFailed);
  EXPECT_EQ(platform.stderrBytes(),
            "irtlview: cannot open missing.bin: No such file or directory\n"
            "irtlview: cannot create out/a.txt: this run has written it already\n");
  EXPECT_EQ(*platform.file("out/a.txt"), "A\n");
  EXPECT_EQ(*platform.file("out/b.x.txt"), "--- page 1 ---\nB" + marker("pause") +
                                               "\n--- page 2 ---\nB" + marker("pause") + "C\n");
  EXPECT_EQ(platform.stdoutBytes(), "");

  // On a terminal a long batch shows how far it has come, on one line.
  MemoryPlatform many;
  many.addDirectory("out");
  many.setTerminal(kStderrHandle, true);
  std::vector<std::string> args = {"--format=png", "-o", "out/"};
  for (int i = 1; i <= 10; ++i) {
    many.addFile("f" + std::to_string(i), "x");
    args.push_back("f" + std::to_string(i));
  }
  args[0] = "--format=ans";
  EXPECT_EQ(run(many, args), kViewed);
  EXPECT_TRUE(many.hasFile("out/f10.ans"));
  EXPECT_TRUE(
      many.stderrBytes().starts_with("\r\x1b[Kirtlview: 1 of 10 files\r\x1b[Kirtlview: 2 of 10"))
      << many.stderrBytes();
  EXPECT_TRUE(many.stderrBytes().ends_with("irtlview: 10 of 10 files\r\x1b[K"));
}

TEST(ViewerPages, WatchDrawsAgainWhenAFileChanges) {
  MemoryPlatform platform;
  platform.addFile("main.irt", "A[include part.irt][7 cls]");
  platform.addFile("part.irt", "1");
  platform.addChange([](MemoryPlatform& p) { p.addFile("part.irt", "2\n[yelow]"); });
  platform.addChange([](MemoryPlatform& p) { p.addFile("main.irt", "Z"); });
  EXPECT_EQ(run(platform, {"--watch", "--text", "--source", "main.irt"}), kViewed);
  // A line feed goes down a row in the same column.
  EXPECT_EQ(platform.stdoutBytes(), "A1[7 cls]\nA2\n  ?????[7 cls]\nZ\n");
  // The findings of each compile come after its screen, once each with its place, as irtlcheck
  // reports them: by file, in the order the compile first found something in each.
  const std::string token =
      "main.irt:1:20: warning: unrecognised token [7 cls] (only the first word of a token may be a "
      "keyword)\n";
  EXPECT_EQ(platform.stderrBytes(),
            token +
                "part.irt:2:1: note: 'yelow' is no keyword and becomes a label; did you mean "
                "'yellow'?\n"
                "part.irt:2:1: warning: reference to label 'yelow', which is never defined: it "
                "writes ?????\n" +
                token);
  EXPECT_EQ(platform.watchedFiles(), (std::set<std::string>{"main.irt", "part.irt"}));

  // A file the source names and that cannot be opened yet is watched too, for its coming.
  MemoryPlatform later;
  later.addFile("main.irt", "A[include later.irt]");
  later.addChange([](MemoryPlatform& p) { p.addFile("main.irt", "B"); });
  EXPECT_EQ(run(later, {"--watch", "--text", "--source", "main.irt"}), kViewed);
  EXPECT_EQ(later.stdoutBytes(), "A\nB\n");
  EXPECT_EQ(later.watchedFiles(), (std::set<std::string>{"main.irt", "later.irt"}));

  MemoryPlatform display;
  display.addFile("in.bin", "one");
  display.addChange([](MemoryPlatform& p) { p.addFile("in.bin", "two"); });
  display.setTerminal(kStdoutHandle, true);
  display.setEnvironment("NO_COLOR", "1");
  EXPECT_EQ(run(display, {"--watch", "in.bin"}), kViewed);
  EXPECT_EQ(display.stdoutBytes(), "\x1b[H\x1b[2Jone\n\x1b[H\x1b[2Jtwo\n");
}

// A watched source in another folder has its includes read from the current directory, as irtc
// reads them: the findings say where the folder of the source has the file. With -C the files
// are read and watched in that directory.
TEST(ViewerPages, WatchTellsWhereIrtcReadsTheIncludes) {
  MemoryPlatform platform;
  platform.addDirectory("bbs");
  platform.addFile("bbs/menu.irt", "Menu [include items.irt]");
  platform.addFile("bbs/items.irt", "1 News");
  EXPECT_EQ(run(platform, {"--watch", "--text", "--source", "bbs/menu.irt"}), kViewed);
  EXPECT_EQ(platform.stdoutBytes(), "Menu\n");
  EXPECT_EQ(platform.stderrBytes(),
            "bbs/menu.irt:1:6: warning: cannot open include or copy file 'items.irt'\n"
            "bbs/menu.irt:1:6: note: 'items.irt' is found beside the source, but irtc, run in "
            "the current directory, reads ./items.irt, which does not exist\n");
  EXPECT_EQ(platform.watchedFiles(), (std::set<std::string>{"bbs/menu.irt", "items.irt"}));

  MemoryPlatform there;
  there.addDirectory("bbs");
  there.addFile("bbs/menu.irt", "Menu [include items.irt]");
  there.addFile("bbs/items.irt", "1 News");
  EXPECT_EQ(run(there, {"-C", "bbs", "--watch", "--text", "--source", "menu.irt"}), kViewed);
  EXPECT_EQ(there.stdoutBytes(), "Menu 1 News\n");
  EXPECT_EQ(there.stderrBytes(), "");
  EXPECT_EQ(there.watchedFiles(), (std::set<std::string>{"bbs/menu.irt", "bbs/items.irt"}));
}

// A file that cannot be watched says why; a reader of the standard output that has had enough
// ends the watch, quietly, changes or not.
TEST(ViewerPages, WatchSaysWhyAndEndsWithItsReader) {
  MemoryPlatform unwatched;
  unwatched.addFile("in.bin", "one");
  unwatched.failWatch("in.bin", ENOSPC);
  EXPECT_EQ(run(unwatched, {"--watch", "--text", "in.bin"}), kViewerInputFailed);
  EXPECT_EQ(unwatched.stdoutBytes(), "one\n");
  EXPECT_EQ(unwatched.stderrBytes(), "irtlview: cannot watch in.bin: No space left on device\n");

  MemoryPlatform gone;
  gone.addFile("in.bin", "one");
  gone.addChange([](MemoryPlatform& p) { p.addFile("in.bin", "two"); });
  gone.failWrite(MemoryPlatform::kStdoutName, 0, true, EPIPE);
  EXPECT_EQ(run(gone, {"--watch", "--text", "in.bin"}), kViewed);
  EXPECT_EQ(gone.stderrBytes(), "");
  EXPECT_EQ(*gone.file("in.bin"), "one") << "it waited for no change";
}

// A watched file is opened only when it is a regular file, without waiting: a FIFO or a device
// put in its place (which would hold the open until a writer came) is skipped with a warning,
// and the watch goes on to the file written after it.
TEST(ViewerPages, WatchSkipsWhatIsNoRegularFile) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"a display file", "in.bin", {}},
      {"a source", "main.irt", {"--source"}},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.addFile(c.file, "one");
    platform.addChange([&](MemoryPlatform& p) { p.addSpecialFile(c.file, "from a writer"); });
    platform.addChange([&](MemoryPlatform& p) { p.addFile(c.file, "two"); });
    std::vector<std::string> args = {"--watch", "--text"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(c.file);
    EXPECT_EQ(run(platform, args), kViewed) << c.name;
    EXPECT_EQ(platform.stdoutBytes(), "one\ntwo\n") << c.name;
    EXPECT_EQ(platform.stderrBytes(),
              "irtlview: warning: skipped " + c.file + ": Not a regular file\n")
        << c.name;
  }
}

TEST(ViewerPages, UsageErrorsOfTheNewOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"a.bin", "b.bin"}, "more than one file named: b.bin"},
      {{"a.bin", "--png", "a.png", "--text"}, "--png and --text exclude each other"},
      {{"a.bin", "--format", "jpg"}, "--format wants text, html, png, gif or ans, not jpg"},
      {{"a.bin", "--format", "png", "--ans", "x.ans"}, "--format and --ans exclude each other"},
      {{"a.bin", "-o", "d"}, "-o DIR wants --format png, gif, ans, html or text"},
      {{"a.bin", "-o", "d", "--png", "x.png"}, "--png and -o exclude each other"},
      {{"a.bin", "-o", "d", "-o", "e"}, "given twice: -o"},
      {{"a.bin", "--page", "0"}, "--page wants a number of 1 or more, not 0"},
      {{"a.bin", "--page", "2", "--stop-at-pause"},
       "--stop-at-pause and --page exclude each other"},
      {{"a.bin", "--color", "yes"}, "--color wants auto, always or never, not yes"},
      {{"a.bin", "--encoding", "latin1", "--ans", "x"},
       "--encoding wants cp437 or utf8, not latin1"},
      {{"a.bin", "--encoding", "utf8"}, "--encoding goes with --ans"},
      {{"a.bin", "--title", "T", "--html", "x"}, "--title goes with --ans"},
      {{"a.bin", "--ans", "x", "--encoding", "utf8", "--author", "A"},
       "--author goes with the SAUCE record, which --encoding utf8 leaves out"},
      {{"a.bin", "--watch", "--html", "x"}, "--watch and --html exclude each other"},
      {{"-", "--watch"}, "--watch wants a file, not the standard input"},
      {{"--source", "a.irt", "b.bin", "-o", "d", "--format", "png"},
       "more than one file named: b.bin"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    EXPECT_EQ(run(platform, c.args), kViewerUsage) << c.message;
    EXPECT_EQ(platform.stderrBytes(),
              "irtlview: " + c.message + "\nTry 'irtlview --help' for more information.\n");
  }
}

}  // namespace
}  // namespace irtl
