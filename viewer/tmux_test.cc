// The terminal output in a real terminal: irtlview runs in a tmux pane, and what tmux captured
// (text and colours, read back through its escape sequences) must be the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/process_for_test.h"

namespace irtl::viewer {
namespace {

// A cell as the terminal shows it. Colours are the terminal's numbers: 0 to 7, 8 to 15 for
// the bright ones, -1 for its default.
struct TermCell {
  uint32_t point = ' ';
  int foreground = -1;
  int background = -1;
  bool blink = false;
  bool underline = false;
};

// The captured pane, line by line, with its escape sequences applied.
std::vector<std::vector<TermCell>> parseCapture(const std::string& text) {
  std::vector<std::vector<TermCell>> lines(1);
  TermCell look;
  for (size_t at = 0; at < text.size();) {
    uint8_t byte = static_cast<uint8_t>(text[at]);
    if (byte == 0x1B && at + 1 < text.size() && text[at + 1] == '[') {
      size_t end = text.find('m', at);
      if (end == std::string::npos) break;
      std::vector<int> params(1, 0);
      for (size_t i = at + 2; i < end; ++i) {
        if (text[i] == ';') {
          params.push_back(0);
        } else {
          params.back() = params.back() * 10 + (text[i] - '0');
        }
      }
      for (int p : params) {
        if (p == 0) look = TermCell();
        if (p == 4) look.underline = true;
        if (p == 5) look.blink = true;
        if (p == 24) look.underline = false;
        if (p == 25) look.blink = false;
        if (p >= 30 && p <= 37) look.foreground = p - 30;
        if (p >= 90 && p <= 97) look.foreground = p - 90 + 8;
        if (p >= 40 && p <= 47) look.background = p - 40;
        if (p >= 100 && p <= 107) look.background = p - 100 + 8;
        if (p == 39) look.foreground = -1;
        if (p == 49) look.background = -1;
      }
      at = end + 1;
      continue;
    }
    if (byte == '\n') {
      lines.emplace_back();
      ++at;
      continue;
    }
    uint32_t point = byte;
    size_t length = 1;
    if (byte >= 0xF0) {
      point = byte & 0x07, length = 4;
    } else if (byte >= 0xE0) {
      point = byte & 0x0F, length = 3;
    } else if (byte >= 0xC0) {
      point = byte & 0x1F, length = 2;
    }
    for (size_t i = 1; i < length && at + i < text.size(); ++i) {
      point = (point << 6) | (static_cast<uint8_t>(text[at + i]) & 0x3F);
    }
    TermCell cell = look;
    cell.point = point;
    lines.back().push_back(cell);
    at += length;
  }
  return lines;
}

// A tmux server of the test's own, with one pane of 100 by 40 running `command`.
struct TmuxPane {
  std::string socket = "irtlview-test-" + std::to_string(getpid());
  std::string tmux = "tmux -u -L " + socket + " -f /dev/null";
  ~TmuxPane() { shell(tmux + " kill-server >/dev/null 2>&1"); }

  // Runs `command` and waits for its end marker; the pane as captured with its escapes.
  // Starts `command` in the pane, with no colour wishes from the test's own environment.
  void start(const std::string& command) {
    std::string line = "unset NO_COLOR COLORTERM; " + command + "; echo @@end@@; sleep 60";
    EXPECT_EQ(shell(tmux + " new-session -d -x 100 -y 40 " + shellQuoted(line)), 0);
  }
  // The pane once it shows `text`, captured with its escapes.
  std::string waitFor(const std::string& text) {
    std::string captured;
    for (int attempt = 0; attempt < 400; ++attempt) {
      shell(tmux + " capture-pane -p -e -t 0 > " + shellQuoted(file));
      captured = readWhole(file);
      if (captured.find(text) != std::string::npos) return captured;
      usleep(50000);
    }
    ADD_FAILURE() << "the pane never showed " << text << ":\n" << captured;
    return captured;
  }
  void keys(const std::string& keys) { shell(tmux + " send-keys -t 0 " + keys); }
  // Runs `command` and waits for its end marker.
  std::string run(const std::string& command) {
    start(command);
    return waitFor("@@end@@");
  }
  ScratchDirectory dir;
  std::string file = dir / "pane.txt";
};

struct Expected {
  size_t line, column;  // from 0
  uint32_t point;
  int foreground, background;
  bool blink = false;
  bool underline = false;
};

TEST(ViewerTmux, TextAndColoursAsThePaneShowsThem) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  writeWhole(pane.dir / "screen.irt",
             "[cls][yellow on blue]Hi[gray] [red][blink]B[white on lightblue]I"
             "[locate][1][20]Z[cr][lf][user][14][201]\r\n");
  std::string captured =
      pane.run(shellQuoted(IRTLVIEW_PATH) + " --source " + shellQuoted(pane.dir / "screen.irt"));
  auto lines = parseCapture(captured);
  ASSERT_GE(lines.size(), 3u) << captured;
  // yellow is bright brown (terminal 3 + 8), blue is the terminal's 4, red its 1; white on
  // light blue is 0x9F: blinking white on blue. The blanks after cls are cyan (6) on black.
  const Expected cells[] = {
      {0, 0, 'H', 11, 4},
      {0, 1, 'i', 11, 4},
      {0, 2, ' ', 7, 0},
      {0, 3, 'B', 1, 0, true},
      {0, 4, 'I', 15, 4, true},
      {0, 5, ' ', 6, 0},
      {0, 18, ' ', 6, 0},
      {0, 19, 'Z', 15, 4, true},
      {1, 0, 0x00AB, 15, 4, true, true},  // «user», underlined
      {1, 1, 'u', 15, 4, true, true},
      {1, 5, 0x00BB, 15, 4, true, true},
      {1, 6, 0x266B, 15, 4, true},  // byte 0x0E
      {1, 7, 0x2554, 15, 4, true},  // byte 0xC9
  };
  for (const Expected& e : cells) {
    SCOPED_TRACE("line " + std::to_string(e.line) + " column " + std::to_string(e.column));
    ASSERT_LT(e.column, lines[e.line].size());
    const TermCell& cell = lines[e.line][e.column];
    EXPECT_EQ(cell.point, e.point);
    EXPECT_EQ(cell.foreground, e.foreground);
    EXPECT_EQ(cell.background, e.background);
    EXPECT_EQ(cell.blink, e.blink);
    EXPECT_EQ(cell.underline, e.underline);
  }
}

TEST(ViewerTmux, FixedRowsScrollAndIceBrightensTheBackground) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  writeWhole(pane.dir / "screen.irt", "a\r\nb\r\nc\r\n[white on lightblue]d");
  std::string captured = pane.run(shellQuoted(IRTLVIEW_PATH) + " --rows 3 --ice --source " +
                                  shellQuoted(pane.dir / "screen.irt"));
  auto lines = parseCapture(captured);
  ASSERT_GE(lines.size(), 4u) << captured;
  // Four lines on three rows: "a" scrolled away.
  EXPECT_EQ(lines[0][0].point, 'b');
  EXPECT_EQ(lines[1][0].point, 'c');
  ASSERT_FALSE(lines[2].empty());
  EXPECT_EQ(lines[2][0].point, 'd');
  EXPECT_EQ(lines[2][0].foreground, 15);
  EXPECT_EQ(lines[2][0].background, 12) << "light blue is the terminal's bright 4";
  EXPECT_FALSE(lines[2][0].blink);
  ASSERT_FALSE(lines[3].empty());
  EXPECT_EQ(lines[3][0].point, '@') << "the end marker right after the third row";
}

// At each pause the view waits for a key, as the caller would; q stops it.
TEST(ViewerTmux, AKeyAtEachPause) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  writeWhole(pane.dir / "screen.irt", "first[pause][cls]second[pause][cls]third");
  pane.start(shellQuoted(IRTLVIEW_PATH) + " --source " + shellQuoted(pane.dir / "screen.irt"));
  std::string shown = pane.waitFor("press a key for page 2");
  EXPECT_NE(shown.find("first"), std::string::npos);
  EXPECT_EQ(shown.find("second"), std::string::npos) << "page 2 waits for the key";
  pane.keys("x");
  shown = pane.waitFor("press a key for page 3");
  EXPECT_NE(shown.find("second"), std::string::npos);
  EXPECT_EQ(shown.find("press a key for page 2"), std::string::npos) << "the prompt went";
  pane.keys("q");
  shown = pane.waitFor("@@end@@");
  EXPECT_EQ(shown.find("third"), std::string::npos) << "q stopped it";
}

// The text of a captured line in UTF-8, its trailing blanks dropped.
std::string lineText(const std::vector<TermCell>& line) {
  std::string text;
  for (const TermCell& cell : line) {
    uint32_t point = cell.point;
    if (point < 0x80) {
      text.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (point >> 6)));
      text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xE0 | (point >> 12)));
      text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Each page replaces the screen, as the caller sees it: it starts at the top of a cleared pane,
// without a page mark, and the pause shows no marker. --text shows both, as in a pipe.
TEST(ViewerTmux, EachPageReplacesTheScreen) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  writeWhole(pane.dir / "screen.irt", "first[pause]second[pause]third");
  pane.start("echo before; " + shellQuoted(IRTLVIEW_PATH) + " --source " +
             shellQuoted(pane.dir / "screen.irt"));
  auto lines = parseCapture(pane.waitFor("press a key for page 2"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lineText(lines[0]), "first");
  EXPECT_EQ(lineText(lines[1]), "-- press a key for page 2, q to stop --");
  pane.keys("x");
  lines = parseCapture(pane.waitFor("press a key for page 3"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lineText(lines[0]), "firstsecond");
  EXPECT_EQ(lineText(lines[1]), "-- press a key for page 3, q to stop --");
  pane.keys("x");
  lines = parseCapture(pane.waitFor("@@end@@"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lineText(lines[0]), "firstsecondthird");
  EXPECT_EQ(lineText(lines[1]), "@@end@@");
  EXPECT_EQ(lineText(lines[2]), "");

  TmuxPane text;
  lines = parseCapture(text.run(shellQuoted(IRTLVIEW_PATH) + " --text --source " +
                                shellQuoted(pane.dir / "screen.irt")));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lineText(lines[0]), "--- page 1 ---");
  EXPECT_EQ(lineText(lines[1]), "first\u00abpause\u00bb");
  EXPECT_EQ(lineText(lines[2]), "--- page 2 ---");
}

// --baud in a terminal: a key while a page goes out shows the rest of it at once, up to its
// pause; q while it goes out stops there, the terminal taking lines and echoing again. At 300
// bits a second, 30 bytes a second, the first page's 21 rows of some 95 bytes each would take
// more than a minute: far longer than the waits below.
TEST(ViewerTmux, AKeySkipsThePacingToThePauseAndQStops) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  std::string screen;
  for (int row = 1; row <= 20; ++row) screen += "row " + std::to_string(row) + "\r\n";
  screen += "last[pause]second";

  TmuxPane skipped;
  writeWhole(skipped.dir / "screen.irt", screen);
  skipped.start(shellQuoted(IRTLVIEW_PATH) + " --baud 300 --source " +
                shellQuoted(skipped.dir / "screen.irt"));
  skipped.waitFor("row 1");
  skipped.keys("x");
  auto lines = parseCapture(skipped.waitFor("press a key for page 2"));
  ASSERT_GE(lines.size(), 22u);
  EXPECT_EQ(lineText(lines[19]), "row 20");
  EXPECT_EQ(lineText(lines[20]), "last");
  skipped.keys("q");
  skipped.waitFor("@@end@@");

  TmuxPane stopped;
  writeWhole(stopped.dir / "screen.irt", screen);
  stopped.start(shellQuoted(IRTLVIEW_PATH) + " --baud 300 --source " +
                shellQuoted(stopped.dir / "screen.irt") +
                "; echo \"status $?\"; stty -a | tr ' ;' '\\n\\n' | grep -x -e '-*isig' "
                "-e '-*icanon' -e '-*echo' | paste -s -d ' '");
  stopped.waitFor("row 1");
  stopped.keys("q");
  std::string shown = stopped.waitFor("@@end@@");
  EXPECT_NE(shown.find("status 0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\nisig icanon echo\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("row 20"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("press a key"), std::string::npos) << shown;
}

// A signal that ends irtlview while it waits for a key gives the terminal its settings back,
// and irtlview ends by that signal; the shell then finds its terminal as it was.
TEST(ViewerTmux, ASignalAtTheKeyWaitLeavesTheTerminalAsItWas) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    TmuxPane pane;
    writeWhole(pane.dir / "screen.irt", "first[pause]second");
    std::string pid = pane.dir / "pid";
    pane.start("ulimit -c 0; sh -c " +
               shellQuoted("echo $$ > " + shellQuoted(pid) + "; exec " +
                           shellQuoted(IRTLVIEW_PATH) + " --source " +
                           shellQuoted(pane.dir / "screen.irt")) +
               "; echo \"status $?\"; stty -a | tr ' ;' '\\n\\n' | grep -x -e '-*isig' "
               "-e '-*icanon' -e '-*echo' | paste -s -d ' '");
    pane.waitFor("press a key for page 2");
    ASSERT_EQ(::kill(std::stoi(readWhole(pid)), signal), 0);
    std::string shown = pane.waitFor("@@end@@");
    EXPECT_NE(shown.find("status " + std::to_string(128 + signal)), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nisig icanon echo\n"), std::string::npos) << shown;
  }
}

// --watch draws the screen again when a file the source includes changes, the checker's
// findings under it: each once, with its place.
TEST(ViewerTmux, WatchDrawsAgainOnAChange) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  writeWhole(pane.dir / "main.irt", "main [include part.irt]");
  writeWhole(pane.dir / "part.irt", "before");
  pane.start("cd " + shellQuoted(pane.dir.path()) + " && " + shellQuoted(IRTLVIEW_PATH) +
             " --watch --source main.irt");
  pane.waitFor("main before");
  // Replaced as editors save: written beside it, renamed over it.
  writeWhole(pane.dir / "part.new", "after");
  ASSERT_EQ(std::rename((pane.dir / "part.new").c_str(), (pane.dir / "part.irt").c_str()), 0);
  std::string shown = pane.waitFor("main after");
  EXPECT_EQ(shown.find("main before"), std::string::npos) << "the screen was drawn anew";
  writeWhole(pane.dir / "main.irt", "changed [7 cls]");
  const std::string finding =
      "unrecognised token [7 cls] (only the first word of a token may be a keyword)";
  shown = pane.waitFor(finding);
  EXPECT_NE(shown.find("changed"), std::string::npos);
  EXPECT_LT(shown.find("changed"), shown.find(finding)) << "findings under it";
  EXPECT_EQ(shown.find(finding), shown.rfind(finding)) << "once: " << shown;
  // Coloured on the terminal, as irtlcheck colours its findings: the place bold.
  EXPECT_NE(shown.find("main.irt:1:9:"), std::string::npos) << shown;
}

// A FIFO put in the place of the watched file is skipped at once, never waited on: the watch
// goes on, and shows the file written after it.
TEST(ViewerTmux, WatchGoesOnPastAFifo) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not on PATH";
  TmuxPane pane;
  std::string shown = pane.dir / "shown.bin";
  writeWhole(shown, "first screen");
  pane.start("cd " + shellQuoted(pane.dir.path()) + " && " + shellQuoted(IRTLVIEW_PATH) +
             " --watch shown.bin");
  pane.waitFor("first screen");
  ASSERT_EQ(std::remove(shown.c_str()), 0);
  ASSERT_EQ(::mkfifo(shown.c_str(), 0644), 0);
  pane.waitFor("irtlview: warning: skipped shown.bin: Not a regular file");
  ASSERT_EQ(std::remove(shown.c_str()), 0);
  writeWhole(pane.dir / "new.bin", "second screen");
  ASSERT_EQ(std::rename((pane.dir / "new.bin").c_str(), shown.c_str()), 0);
  pane.waitFor("second screen");
}

}  // namespace
}  // namespace irtl::viewer
