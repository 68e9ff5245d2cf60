// A whole run from the command line: where the text goes, what fails and with which code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_exhaustion_for_test.h"
#include "translator/test_support.h"

namespace irtl {
namespace {

using translator::kBanner;
using translator::runWith;

const std::string kSample =
    "[comment\r\n\r\n\t* * * * * abc.txt * * * * *\r\n\r\n"
    "Converted from binary into IRTL code.\r\n][ 65][ 66][ 67][\r\n"
    "comment - end of binary file. Use in an IRTL program.\r\n"
    "Compile with IRTC, version 1.04 or later.\r\n\r\n"
    "Size of binary file abc.txt: 3 (hex 3) bytes]";

TEST(Run, UsageWithoutArguments) {
  struct UsageCase {
    std::vector<std::string> args;
    const char* usage;
  };
  const UsageCase cases[] = {
      {{"bin2irtl"}, "Usage: bin2irtl inpfile [outpfile]\r\n"},
      {{"C:\\TOOLS\\BIN2IRTL.EXE"}, "Usage: C:\\TOOLS\\BIN2IRTL.EXE inpfile [outpfile]\r\n"},
      {{"./build/bin2irtl"}, "Usage: ./build/bin2irtl inpfile [outpfile]\r\n"},
      // A system may pass no program name at all.
      {{}, "Usage: bin2irtl inpfile [outpfile]\r\n"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.usage);
    MemoryPlatform platform;
    EXPECT_EQ(runWith(platform, c.args), 1);
    EXPECT_EQ(platform.stdoutBytes(), kBanner + c.usage);
    EXPECT_TRUE(platform.openLog().empty());
  }
}

TEST(Run, TranslationGoesRightBehindTheBannerOnStandardOutput) {
  MemoryPlatform platform;
  platform.addFile("C:\\X\\ABC.TXT", "ABC");
  EXPECT_EQ(runWith(platform, {"bin2irtl", "C:\\X\\ABC.TXT"}), 0);
  EXPECT_EQ(platform.stdoutBytes(), kBanner + kSample);
  EXPECT_TRUE(platform.stderrBytes().empty());
}

TEST(Run, NamedOutputGetsTheTranslationAndLaterArgumentsChangeNothing) {
  const std::vector<std::vector<std::string>> argLists = {
      {"bin2irtl", "C:\\X\\ABC.TXT", "OUT.IRT"},
      {"bin2irtl", "C:\\X\\ABC.TXT", "OUT.IRT", "EXTRA"},
      {"bin2irtl", "C:\\X\\ABC.TXT", "OUT.IRT", "NODIR/X.IRT", "C:\\X\\ABC.TXT"},
  };
  for (const std::vector<std::string>& args : argLists) {
    SCOPED_TRACE(args.size());
    MemoryPlatform platform;
    platform.addFile("C:\\X\\ABC.TXT", "ABC");
    EXPECT_EQ(runWith(platform, args), 0);
    EXPECT_EQ(platform.stdoutBytes(), kBanner);
    ASSERT_TRUE(platform.hasFile("OUT.IRT"));
    EXPECT_EQ(*platform.file("OUT.IRT"), kSample);
    EXPECT_EQ(*platform.file("C:\\X\\ABC.TXT"), "ABC");
  }
}

// --help or --version alone asks for the usage or the version, as with the other programs;
// a file of that name is still translated.
TEST(Run, LoneHelpOrVersion) {
  struct OptionCase {
    std::vector<std::string> args;
    std::string shown;  // after the banner
    int exitCode;
  };
  const OptionCase cases[] = {
      {{"bin2irtl", "--help"}, "Usage: bin2irtl inpfile [outpfile]\r\n", 0},
      {{"bin2irtl", "--version"}, "bin2irtl (IRTL tools) 1.00\r\n", 0},
      {{"bin2irtl", "--help", "OUT.IRT"}, "Can't open --help", 2},
      {{"bin2irtl", "--Help"}, "Can't open --Help", 2},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.shown);
    MemoryPlatform platform;
    EXPECT_EQ(runWith(platform, c.args), c.exitCode);
    EXPECT_EQ(platform.stdoutBytes(), kBanner + c.shown);
    EXPECT_FALSE(platform.hasFile("OUT.IRT"));
  }
  for (std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option + " names a file");
    MemoryPlatform platform;
    platform.addFile(option, "");
    EXPECT_EQ(runWith(platform, {"bin2irtl", option}), 0);
    EXPECT_EQ(platform.stdoutBytes(), kBanner + translator::headerToken(option) +
                                          translator::trailerToken(option, "0", "0"));
  }
  {
    SCOPED_TRACE("the version on a full standard output");
    MemoryPlatform platform;
    platform.failWrite(MemoryPlatform::kStdoutName, kBanner.size(), false);
    EXPECT_EQ(runWith(platform, {"bin2irtl", "--version"}), 5);
  }
}

TEST(Run, LineFeedInAMessageGoesOutAsCrLf) {
  MemoryPlatform platform;
  EXPECT_EQ(runWith(platform, {"bin2irtl", "NO\nSUCH.BIN"}), 2);
  EXPECT_EQ(platform.stdoutBytes(), kBanner + "Can't open NO\r\nSUCH.BIN");
}

// How an input argument is made unusable in a case.
enum class InputFault { kMissing, kDirectory, kAccessDenied, kFirstReadFails, kEmptyName };

TEST(Run, InputThatCannotBeReadLeavesNoOutputBehind) {
  struct InputCase {
    InputFault fault;
    std::string name;
  };
  const InputCase cases[] = {
      {InputFault::kMissing, "MISSING.BIN"},
      {InputFault::kDirectory, "ART"},
      {InputFault::kAccessDenied, "LOCKED.BIN"},
      {InputFault::kFirstReadFails, "BAD.BIN"},
      {InputFault::kEmptyName, ""},
  };
  for (const InputCase& c : cases) {
    for (bool namedOutput : {true, false}) {
      SCOPED_TRACE(c.name + (namedOutput ? " to OUT.IRT" : " to standard output"));
      MemoryPlatform platform;
      switch (c.fault) {
        case InputFault::kMissing:
        case InputFault::kEmptyName:
          break;
        case InputFault::kDirectory:
          platform.addDirectory(c.name);
          break;
        case InputFault::kAccessDenied:
          platform.addFile(c.name, "ABC");
          platform.failOpen(c.name, kAccessDenied);
          break;
        case InputFault::kFirstReadFails:
          platform.addFile(c.name, "ABC");
          platform.failRead(c.name, 0);
          break;
      }
      std::vector<std::string> args = {"bin2irtl", c.name};
      if (namedOutput) args.push_back("OUT.IRT");
      EXPECT_EQ(runWith(platform, args), 2);
      EXPECT_EQ(platform.stdoutBytes(), kBanner + "Can't open " + c.name);
      EXPECT_FALSE(platform.hasFile("OUT.IRT"));
    }
  }
}

TEST(Run, OutputThatCannotBeCreated) {
  struct OutputCase {
    const char* label;
    std::string output;
  };
  const OutputCase cases[] = {
      {"in a missing directory", "NODIR/OUT.IRT"},
      {"a directory", "OUTDIR"},
      {"refused by the system", "LOCKED.IRT"},
      {"an empty name", ""},
      // Creating it would empty the input before it is read.
      {"the input itself", "IN.BIN"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryPlatform platform;
    platform.addFile("IN.BIN", "ABC");
    platform.addDirectory("OUTDIR");
    platform.failOpen("LOCKED.IRT", kAccessDenied);
    EXPECT_EQ(runWith(platform, {"bin2irtl", "IN.BIN", c.output}), 3);
    EXPECT_EQ(platform.stdoutBytes(), kBanner + "Can't open " + c.output);
    EXPECT_EQ(*platform.file("IN.BIN"), "ABC");
  }
}

// What the translation of `input` held as IN.BIN looks like when nothing goes wrong.
std::string cleanTranslation(const std::string& input) {
  MemoryPlatform platform;
  platform.addFile("IN.BIN", input);
  EXPECT_EQ(runWith(platform, {"bin2irtl", "IN.BIN", "OUT.IRT"}), 0);
  return *platform.file("OUT.IRT");
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// On the standard output what was translated stays; a named output keeps its old file.
TEST(Run, ReadErrorMidInputEndsWithCode4) {
  const std::string input = translator::pseudoRandomBytes(300000, 11);
  const std::string message = "\r\nRead error on IN.BIN\r\n";
  struct ReadCase {
    uint64_t failAfter;  // reads of 1000 bytes reach exactly this far, the next one fails
    const char* hex;
  };
  // Within the second block of the reader, and several blocks on.
  for (const ReadCase& c : {ReadCase{70000, "11170"}, ReadCase{250000, "3D090"}}) {
    const std::string size = std::to_string(c.failAfter);
    // The translation of what was read, without its trailer.
    const std::string trailer = translator::trailerToken("in.bin", size, c.hex);
    std::string translated = cleanTranslation(input.substr(0, c.failAfter));
    ASSERT_GT(translated.size(), trailer.size());
    ASSERT_EQ(translated.substr(translated.size() - trailer.size()), trailer);
    translated.resize(translated.size() - trailer.size());
    for (bool namedOutput : {true, false}) {
      SCOPED_TRACE(size + (namedOutput ? " to OUT.IRT" : " to stdout"));
      MemoryPlatform platform;
      platform.addFile("IN.BIN", input);
      platform.limitReadSize(1000);
      platform.failRead("IN.BIN", c.failAfter);
      std::vector<std::string> args = {"bin2irtl", "IN.BIN"};
      if (namedOutput) {
        args.push_back("OUT.IRT");
        platform.addFile("OUT.IRT", "the old translation");
      }
      EXPECT_EQ(runWith(platform, args), 4);
      if (namedOutput) {
        EXPECT_EQ(platform.stdoutBytes(), kBanner + message);
        EXPECT_EQ(*platform.file("OUT.IRT"), "the old translation");
      } else {
        EXPECT_EQ(platform.stdoutBytes(), kBanner + translated + message);
      }
    }
  }
}

// Memory that runs out where the standard library reports it, in the middle of a translation,
// ends the run as memory for its blocks does: "Can't open", code 2, the input and the output
// closed and the old output file kept.
TEST(Run, MemoryRunningOutMidTranslationEndsWithCode2) {
  for (bool namedOutput : {true, false}) {
    SCOPED_TRACE(namedOutput ? "to OUT.IRT" : "to stdout");
    MemoryPlatform platform;
    platform.addFile("IN.BIN", translator::pseudoRandomBytes(300000, 3));
    platform.limitReadSize(1000);
    std::vector<std::string> args = {"bin2irtl", "IN.BIN"};
    if (namedOutput) {
      args.push_back("OUT.IRT");
      platform.addFile("OUT.IRT", "the old translation");
    }
    ExhaustingPlatform exhausting(platform, 5);
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    EXPECT_EQ(runTranslator(exhausting, static_cast<int>(args.size()), argv.data()), 2);
    EXPECT_TRUE(platform.stdoutBytes().ends_with("Can't open IN.BIN"));
    EXPECT_EQ(platform.openHandleCount(), 0u);
    if (namedOutput) {
      EXPECT_EQ(*platform.file("OUT.IRT"), "the old translation");
    }
  }
}

TEST(Run, WriteErrorOrShortWriteEndsWithCode5) {
  struct WriteCase {
    const char* label;
    size_t inputSize;
    bool namedOutput;
    uint64_t failAfter;  // bytes that still go to the output; for stdout, past the banner
    bool error;          // an outright failure rather than a full medium
    std::string shown;   // what stdout holds after the banner
  };
  const std::string fileMessage = "\r\nWrite error on OUT.IRT\r\n";
  const WriteCase cases[] = {
      {"first write fails", 3, true, 0, true, fileMessage},
      {"full disk at the only write", 3, true, 100, false, fileMessage},
      {"full disk within a large input", 300000, true, 100000, false, fileMessage},
      {"write error within a large input", 300000, true, 200000, true, fileMessage},
      {"full disk at the end of an exact block", 300000, true, 65536, false, fileMessage},
      // A failed block takes nothing, so the message still fits below the limit.
      {"standard output fails", 300000, false, 1000, true,
       "\r\nWrite error on standard output\r\n"},
      // Here the message can no longer be shown there.
      {"standard output fills up", 300000, false, 10, false, ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string input = translator::pseudoRandomBytes(c.inputSize, 3);
    const std::string complete = cleanTranslation(input);
    MemoryPlatform platform;
    platform.addFile("IN.BIN", input);
    std::vector<std::string> args = {"bin2irtl", "IN.BIN"};
    if (c.namedOutput) {
      args.push_back("OUT.IRT");
      platform.failWrite("OUT.IRT", c.failAfter, c.error);
    } else {
      platform.failWrite(MemoryPlatform::kStdoutName, kBanner.size() + c.failAfter, c.error);
    }
    EXPECT_EQ(runWith(platform, args), 5);
    if (c.namedOutput) {
      // Nothing of a failed translation takes the output's name.
      EXPECT_EQ(platform.stdoutBytes(), kBanner + c.shown);
      EXPECT_FALSE(platform.hasFile("OUT.IRT"));
    } else {
      const std::string& out = platform.stdoutBytes();
      ASSERT_GE(out.size(), kBanner.size() + c.shown.size());
      EXPECT_TRUE(startsWith(out, kBanner));
      EXPECT_EQ(out.substr(out.size() - c.shown.size()), c.shown);
      std::string written =
          out.substr(kBanner.size(), out.size() - kBanner.size() - c.shown.size());
      EXPECT_LE(written.size(), c.failAfter);
      EXPECT_TRUE(startsWith(complete, written));
    }
  }
}

TEST(Run, TranslationThatCannotTakeItsNamesPlace) {
  MemoryPlatform platform;
  platform.addFile("IN.BIN", "ABC");
  platform.addFile("OUT.IRT", "the old translation");
  platform.failCommit("OUT.IRT");
  EXPECT_EQ(runWith(platform, {"bin2irtl", "IN.BIN", "OUT.IRT"}), 5);
  EXPECT_EQ(platform.stdoutBytes(), kBanner + "\r\nWrite error on OUT.IRT\r\n");
  EXPECT_EQ(*platform.file("OUT.IRT"), "the old translation");
}

TEST(Run, BannerThatCannotBeWrittenDoesNotStopANamedTranslation) {
  for (bool error : {true, false}) {
    SCOPED_TRACE(error ? "write error" : "full medium");
    MemoryPlatform platform;
    platform.addFile("IN.BIN", "ABC");
    platform.failWrite(MemoryPlatform::kStdoutName, 10, error);
    EXPECT_EQ(runWith(platform, {"bin2irtl", "IN.BIN", "OUT.IRT"}), 0);
    ASSERT_TRUE(platform.hasFile("OUT.IRT"));
    EXPECT_EQ(*platform.file("OUT.IRT"), cleanTranslation("ABC"));
  }
}

}  // namespace
}  // namespace irtl
