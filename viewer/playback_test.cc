// --baud: the terminal view written as a modem of that speed carries it, measured against the
// in-memory platform's clock, which moves only while the program waits; and the keys that skip
// the pacing to the next pause or stop the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "testkit/checks.h"
#include "viewer/irtlview.h"

namespace irtl {
namespace {

using testkit::compileIrtl;

int run(MemoryPlatform& platform, std::vector<std::string> args) {
  args.insert(args.begin(), "irtlview");
  return testkit::runWith(platform, runViewer, args);
}

// Ten bits a byte: the microsecond at which a modem of `baud` has carried `bytes` bytes.
uint64_t carriedBy(uint64_t bytes, uint64_t baud) {
  return bytes * 10 * 1000000 / baud;
}

// Three rows of colour, then a pause, then a fourth.
const std::string kScreen = "[red]one\r\n[green]two\r\n[blue]three[pause]\r\n[white]four";

TEST(ViewerPlayback, EachStretchGoesOutWhenTheModemHasCarriedIt) {
  for (const char* speed : {"2400", "9600", "33600", "56k"}) {
    SCOPED_TRACE(speed);
    uint64_t baud = std::string(speed) == "56k" ? 56000 : std::stoul(speed);
    MemoryPlatform unpaced;
    unpaced.addFile("in.bin", compileIrtl(kScreen));
    ASSERT_EQ(run(unpaced, {"--color", "always", "in.bin"}), kViewed);

    MemoryPlatform platform;
    platform.addFile("in.bin", compileIrtl(kScreen));
    ASSERT_EQ(run(platform, {"--color", "always", "--baud", speed, "in.bin"}), kViewed);
    EXPECT_EQ(platform.stdoutBytes(), unpaced.stdoutBytes()) << "the same bytes";
    const auto& writes = platform.stdoutWrites();
    ASSERT_FALSE(writes.empty());
    size_t before = 0;
    for (const MemoryPlatform::TimedWrite& write : writes) {
      EXPECT_EQ(write.micros, carriedBy(write.writtenBy, baud)) << "by byte " << write.writtenBy;
      // A stretch is what the modem carries in a thirtieth of a second.
      EXPECT_LE(write.writtenBy - before, std::max<uint64_t>(1, baud / 300));
      before = write.writtenBy;
    }
    EXPECT_EQ(writes.back().writtenBy, platform.stdoutBytes().size());
    EXPECT_EQ(platform.monotonicMicroseconds(), carriedBy(platform.stdoutBytes().size(), baud));
  }

  // Run in another directory, the view is paced by the same clock.
  MemoryPlatform there;
  there.addDirectory("bbs");
  there.addFile("bbs/in.bin", compileIrtl(kScreen));
  ASSERT_EQ(run(there, {"-C", "bbs", "--baud", "2400", "in.bin"}), kViewed);
  ASSERT_FALSE(there.stdoutWrites().empty());
  EXPECT_GT(there.stdoutWrites().size(), 1u);
  for (const MemoryPlatform::TimedWrite& write : there.stdoutWrites()) {
    EXPECT_EQ(write.micros, carriedBy(write.writtenBy, 2400)) << "by byte " << write.writtenBy;
  }
  EXPECT_EQ(there.monotonicMicroseconds(), carriedBy(there.stdoutBytes().size(), 2400));
}

TEST(ViewerPlayback, AKeySkipsToTheNextPauseAndQStops) {
  const uint64_t baud = 2400;
  MemoryPlatform unpaced;
  unpaced.addFile("in.bin", compileIrtl(kScreen));
  unpaced.setTerminal(kStdoutHandle, true);
  unpaced.setTerminal(kStdinHandle, true);
  unpaced.pressKeys(" ");
  ASSERT_EQ(run(unpaced, {"in.bin"}), kViewed);
  const std::string& whole = unpaced.stdoutBytes();
  size_t prompt = whole.find("-- press a key for page 2");
  ASSERT_NE(prompt, std::string::npos);
  // What follows the key at the pause: the prompt taken away, then the second page.
  size_t afterKey = whole.find("\r\x1b[K");

  // A key while the first page goes out: the rest of it and the prompt at once, then the key
  // at the pause, then the second page paced again from there.
  MemoryPlatform skipped;
  skipped.addFile("in.bin", compileIrtl(kScreen));
  skipped.setTerminal(kStdoutHandle, true);
  skipped.setTerminal(kStdinHandle, true);
  const uint64_t pressed = 100000;  // 24 bytes in
  skipped.pressKeyAt(pressed, 'x');
  skipped.pressKeys(" ");
  ASSERT_EQ(run(skipped, {"--baud", "2400", "in.bin"}), kViewed);
  EXPECT_EQ(skipped.stdoutBytes(), whole);
  for (const MemoryPlatform::TimedWrite& write : skipped.stdoutWrites()) {
    if (write.writtenBy <= 24) {
      EXPECT_EQ(write.micros, carriedBy(write.writtenBy, baud));
    } else if (write.writtenBy <= afterKey) {
      EXPECT_EQ(write.micros, pressed) << "skipped: byte " << write.writtenBy;
    } else {
      EXPECT_EQ(write.micros, pressed + carriedBy(write.writtenBy - afterKey, baud))
          << "paced again: byte " << write.writtenBy;
    }
  }

  // q while it goes out: the row in hand is ended (its colours reset), and nothing follows.
  MemoryPlatform stopped;
  stopped.addFile("in.bin", compileIrtl(kScreen));
  stopped.setTerminal(kStdoutHandle, true);
  stopped.setTerminal(kStdinHandle, true);
  stopped.pressKeyAt(pressed, 'q');
  stopped.pressKeys(" ");
  ASSERT_EQ(run(stopped, {"--baud", "2400", "in.bin"}), kViewed);
  const std::string& shown = stopped.stdoutBytes();
  EXPECT_TRUE(whole.starts_with(shown));
  EXPECT_TRUE(shown.ends_with("\x1b[0m\n")) << shown;
  EXPECT_LT(shown.size(), prompt);
  EXPECT_GT(shown.size(), 24u);

  // Into a pipe no key is taken, whatever the keyboard.
  MemoryPlatform piped;
  piped.addFile("in.bin", compileIrtl(kScreen));
  piped.setTerminal(kStdinHandle, true);
  piped.pressKeyAt(0, 'q');
  ASSERT_EQ(run(piped, {"--baud", "2400", "in.bin"}), kViewed);
  EXPECT_EQ(piped.monotonicMicroseconds(), carriedBy(piped.stdoutBytes().size(), baud));
}

TEST(ViewerPlayback, SpeedsAndHoldsOnTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"a.bin", "--baud", "49"}, "--baud wants bits a second, 50 to 10000000 (or 56k), not 49"},
      {{"a.bin", "--baud", "10001k"},
       "--baud wants bits a second, 50 to 10000000 (or 56k), not 10001k"},
      {{"a.bin", "--baud", "k"}, "--baud wants bits a second, 50 to 10000000 (or 56k), not k"},
      {{"a.bin", "--baud", "9600", "--html", "x"}, "--baud and --html exclude each other"},
      {{"a.bin", "--baud", "9600", "--text"}, "--baud and --text exclude each other"},
      {{"a.bin", "--pause-hold", "1"}, "--pause-hold goes with --gif"},
      {{"a.bin", "--gif", "a.gif", "--pause-hold", "1.234"},
       "--pause-hold wants seconds, 0 to 3600 with at most two decimals, not 1.234"},
      {{"a.bin", "--gif", "a.gif", "--pause-hold", "3600.01"},
       "--pause-hold wants seconds, 0 to 3600 with at most two decimals, not 3600.01"},
      {{"a.bin", "--gif", "a.gif", "--pause-hold", "1."},
       "--pause-hold wants seconds, 0 to 3600 with at most two decimals, not 1."},
      {{"-", "--gif", "a.gif"}, "--gif wants a file, not the standard input (it reads it twice)"},
      {{"a.bin", "--gif", "a.gif", "--dos-aspect"},
       "--dos-aspect goes with --png: its stretched rows take more colours than the GIF's 16"},
      {{"a.bin", "--font", "topaz"}, "--font goes with --png or --gif"},
      {{"a.bin", "--gif", "a.gif", "--png", "a.png"}, "--gif and --png exclude each other"},
      {{"a.bin", "--index", "--format", "ans", "-o", "d"},
       "--index goes with -o DIR and --format png, gif or html"},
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
