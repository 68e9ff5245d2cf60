// The Windows platform on the real file system (under Wine in the Windows build's tests): names
// in UTF-8 to and from the wide forms, bytes as they stand, device names as devices, outputs
// that take their name only when committed, what Ctrl-C undoes, directories, identities,
// reasons and the file watch.
#include "platform/windows_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/windows_ending.h"
#include "platform/windows_names.h"

namespace irtl {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed with all it holds; the test's current
// folder while it lives, so that relative names are met too.
class Scratch {
 public:
  Scratch() {
    wchar_t base[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, base);
    path_ = fs::path(base) / ("irtl-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                              std::to_string(::GetTickCount64()));
    fs::create_directories(path_);
    old_ = fs::current_path();
    fs::current_path(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::current_path(old_, ignored);
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Every name in the folder, as UTF-8.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) {
      found.insert(windows::toUtf8(entry.path().filename().wstring()));
    }
    return found;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_, old_;
};

fs::path pathOf(const std::string& utf8) {
  std::wstring wide;
  EXPECT_TRUE(windows::toWide(utf8, &wide)) << utf8;
  return fs::path(wide);
}

void makeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(pathOf(name), std::ios::binary) << bytes;
}

std::string contents(const std::string& name) {
  std::ifstream file(pathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

class WindowsPlatformTest : public testing::Test {
 protected:
  OpenResult open(const std::string& name, OpenMode mode = OpenMode::kAnyReadable) {
    return platform_.openForReading(bytesOf(name), name.size(), mode);
  }
  OpenResult create(const std::string& name) {
    return platform_.createOutput(bytesOf(name), name.size());
  }
  void write(Handle handle, const std::string& bytes) {
    WriteResult put = platform_.write(handle, bytesOf(bytes), bytes.size());
    EXPECT_EQ(put.count, bytes.size());
    EXPECT_FALSE(put.failed);
  }
  std::string readAll(Handle handle) {
    std::string bytes;
    uint8_t buffer[7];  // short reads, so that a text mode's ends would show
    for (;;) {
      ReadResult got = platform_.read(handle, buffer, sizeof buffer);
      EXPECT_FALSE(got.failed);
      if (got.count == 0 || got.failed) return bytes;
      bytes.append(reinterpret_cast<const char*>(buffer), got.count);
    }
  }
  bool names(Handle handle, const std::string& name) {
    return platform_.namesOpenFile(handle, bytesOf(name), name.size());
  }
  DoneResult makeDirectories(const std::string& name) {
    return platform_.makeDirectories(bytesOf(name), name.size());
  }

  Scratch scratch_;
  WindowsPlatform platform_;
};

TEST(WindowsNames, Utf8AndUtf16EachWay) {
  struct Name {
    std::string utf8;
    std::wstring wide;
  };
  const Name names[] = {
      {"a.txt", L"a.txt"},
      {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},      // two bytes each
      {"\xE2\x82\xAC", L"\u20AC"},                  // three
      {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},        // four: a surrogate pair
      {"\xED\xA0\x80x", std::wstring(L"\xD800x")},  // a lone surrogate, as the system may give
  };
  for (const Name& name : names) {
    std::wstring wide;
    EXPECT_TRUE(windows::toWide(name.utf8, &wide)) << name.utf8;
    EXPECT_EQ(wide, name.wide) << name.utf8;
    EXPECT_EQ(windows::toUtf8(name.wide), name.utf8);
  }
  // No UTF-8, or nothing that could name a file.
  for (std::string bad : {std::string("\xFF"
                                      "out"),
                          std::string("\x9B"
                                      "2J"),
                          std::string("\xC0\xAF"),          // "/" in two bytes
                          std::string("\xE0\x80\xAF"),      // and in three
                          std::string("\xF4\x90\x80\x80"),  // beyond U+10FFFF
                          std::string("\xC3"), std::string(""), std::string("a\0b", 3)}) {
    std::wstring wide;
    EXPECT_FALSE(windows::toWide(bad, &wide)) << bad;
  }
}

TEST_F(WindowsPlatformTest, BytesGoInAndOutAsTheyStandUnderUtf8Names) {
  // CR LF, a lone LF, Ctrl-Z (the end of a text-mode read) and NUL.
  const std::string bytes(
      "line\r\nlone\nend\x1A"
      "after\0!",
      19);
  for (std::string name : {std::string("\xC3\xA9t\xC3\xA9.bin"),
                           std::string("\xF0\x9D\x84\x9E.bin"), std::string("plain.bin")}) {
    SCOPED_TRACE(name);
    OpenResult output = create(name);
    ASSERT_TRUE(output.ok());
    write(output.handle, bytes);
    ASSERT_TRUE(platform_.commitOutput(output.handle));
    EXPECT_EQ(contents(name), bytes);
    OpenResult input = open(name, OpenMode::kRegularOnly);
    ASSERT_TRUE(input.ok());
    EXPECT_EQ(input.size, bytes.size());
    EXPECT_TRUE(platform_.isRegularFile(input.handle));
    EXPECT_EQ(readAll(input.handle), bytes);
    SeekResult end = platform_.seekToEnd(input.handle);
    EXPECT_TRUE(end.ok);
    EXPECT_EQ(end.position, bytes.size());
    EXPECT_TRUE(platform_.seekFromStart(input.handle, 4).ok);
    EXPECT_EQ(readAll(input.handle), bytes.substr(4));
    platform_.close(input.handle);
  }
  EXPECT_EQ(scratch_.names(),
            (std::set<std::string>{"\xC3\xA9t\xC3\xA9.bin", "\xF0\x9D\x84\x9E.bin", "plain.bin"}));
}

TEST_F(WindowsPlatformTest, AFailedOpenSaysWhy) {
  fs::create_directory("dir");
  makeFile("dir/in.txt", "x");
  struct Failure {
    std::string name;
    uint16_t error;
    Reason reason;
  };
  const Failure failures[] = {
      {"missing.txt", kFileNotFound, ENOENT},
      {"nodir\\in.txt", kPathNotFound, ENOENT},
      {"dir", kAccessDenied, EISDIR},
      {"", kFileNotFound, ENOENT},
      {std::string("in\0.txt", 7), kFileNotFound, ENOENT},
      {"\xFF.txt", kFileNotFound, EILSEQ},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    OpenResult opened = open(failure.name);
    EXPECT_EQ(opened.error, failure.error);
    EXPECT_EQ(opened.reason, failure.reason);
  }
  EXPECT_TRUE(open("dir", OpenMode::kRegularOnly).notRegular());
  EXPECT_EQ(platform_.reasonText(ENOENT), "No such file or directory");
  EXPECT_EQ(platform_.reasonText(EISDIR), "Is a directory");
  EXPECT_EQ(platform_.reasonText(EILSEQ), "Invalid or incomplete multibyte or wide character");
  EXPECT_EQ(platform_.reasonText(kNotRegularFile), "Not a regular file");
}

TEST_F(WindowsPlatformTest, EverySpellingOfAFileGivesItsIdentity) {
  fs::create_directory("dir");
  makeFile("dir/in.txt", "x");
  OpenResult input = open("dir\\in.txt");
  ASSERT_TRUE(input.ok());
  for (std::string name : {std::string("dir/in.txt"), std::string("DIR\\IN.TXT"),
                           std::string(".\\dir\\..\\dir\\in.txt"),
                           windows::toUtf8((scratch_.path() / "dir" / "in.txt").wstring())}) {
    EXPECT_TRUE(names(input.handle, name)) << name;
    OpenResult again = open(name);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.identity, input.identity) << name;
    platform_.close(again.handle);
  }
  makeFile("other.txt", "x");
  EXPECT_FALSE(names(input.handle, "other.txt"));
  EXPECT_FALSE(names(input.handle, "missing.txt"));
  platform_.close(input.handle);
}

TEST_F(WindowsPlatformTest, TheOldFileStaysUntilTheOutputIsCommitted) {
  makeFile("out.bin", "old");
  OpenResult output = create("out.bin");
  ASSERT_TRUE(output.ok());
  EXPECT_TRUE(output.replacesFile);
  write(output.handle, "new bytes");
  EXPECT_EQ(contents("out.bin"), "old");
  ASSERT_EQ(scratch_.names().size(), 2u) << "the temporary file stands beside the output";
  EXPECT_TRUE(names(output.handle, "out.bin")) << "an output is the file it replaces";
  EXPECT_TRUE(names(output.handle, "OUT.BIN"));
  ASSERT_TRUE(platform_.commitOutput(output.handle));
  EXPECT_EQ(contents("out.bin"), "new bytes");
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"out.bin"}));
}

// Windows replaces no file that a program has open: the run fails, and leaves the file as it
// was and nothing beside it.
TEST_F(WindowsPlatformTest, AFileOpenElsewhereIsNotReplaced) {
  makeFile("out.bin", "old");
  OpenResult reader = open("out.bin");
  ASSERT_TRUE(reader.ok());
  OpenResult output = create("out.bin");
  ASSERT_TRUE(output.ok());
  write(output.handle, "new bytes");
  DoneResult committed = platform_.commitOutput(output.handle);
  EXPECT_FALSE(committed);
  EXPECT_EQ(committed.reason, EACCES);
  EXPECT_EQ(readAll(reader.handle), "old");
  platform_.close(reader.handle);
  EXPECT_EQ(contents("out.bin"), "old");
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"out.bin"}));
}

TEST_F(WindowsPlatformTest, OutputsNotCommittedLeaveNothingBehind) {
  makeFile("old.bin", "old");
  OpenResult open1 = create("old.bin");
  OpenResult open2 = create("new.bin");
  OpenResult waiting = create("waits.bin");
  ASSERT_TRUE(open1.ok() && open2.ok() && waiting.ok());
  write(open1.handle, "x");
  write(waiting.handle, "y");
  WaitingResult parked = platform_.closeWaitingOutput(waiting.handle);
  ASSERT_NE(parked.waiting, 0u);
  platform_.close(open2.handle);  // closed, never put in place
  EXPECT_EQ(scratch_.names().size(), 4u);
  platform_.discardOutputs();
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"old.bin"}));
  EXPECT_EQ(contents("old.bin"), "old");
  EXPECT_FALSE(platform_.finishWaitingOutput(parked.waiting, true));
}

TEST_F(WindowsPlatformTest, WaitingOutputsArePutInPlaceTogether) {
  OpenResult first = create("a.bin");
  OpenResult second = create("b.bin");
  write(first.handle, "A");
  write(second.handle, "B");
  WaitingResult a = platform_.closeWaitingOutput(first.handle);
  WaitingResult b = platform_.closeWaitingOutput(second.handle);
  EXPECT_EQ(scratch_.names().size(), 2u);
  EXPECT_EQ(scratch_.names().count("a.bin"), 0u);
  EXPECT_TRUE(platform_.finishWaitingOutput(a.waiting, true));
  EXPECT_FALSE(platform_.finishWaitingOutput(b.waiting, false));
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"a.bin"}));
  EXPECT_EQ(contents("a.bin"), "A");
}

TEST_F(WindowsPlatformTest, WhatCannotBeReplacedIsRefusedAndStays) {
  makeFile("locked.bin", "old");
  ::SetFileAttributesW(L"locked.bin", FILE_ATTRIBUTE_READONLY);
  OpenResult readOnly = create("locked.bin");
  EXPECT_EQ(readOnly.error, kAccessDenied);
  EXPECT_EQ(readOnly.reason, EACCES);
  ::SetFileAttributesW(L"locked.bin", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(contents("locked.bin"), "old");
  fs::create_directory("dir");
  OpenResult directory = create("dir");
  EXPECT_EQ(directory.reason, EISDIR);
  OpenResult missing = create("nodir\\out.bin");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.reason, ENOENT);
  EXPECT_EQ(create("\xFF.bin").reason, EILSEQ);
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"dir", "locked.bin"}));
}

TEST_F(WindowsPlatformTest, ADeviceNameIsTheDeviceAndMakesNothing) {
  fs::create_directory("sub");
  for (std::string name : {"nul", "NUL", "sub\\nul", "Nul"}) {
    SCOPED_TRACE(name);
    OpenResult output = create(name);
    ASSERT_TRUE(output.ok());
    EXPECT_FALSE(output.replacesFile);
    write(output.handle, "gone");
    EXPECT_TRUE(platform_.commitOutput(output.handle));
    OpenResult input = open(name);
    ASSERT_TRUE(input.ok());
    EXPECT_FALSE(platform_.isRegularFile(input.handle));
    EXPECT_EQ(readAll(input.handle), "");
    EXPECT_FALSE(platform_.seekFromStart(input.handle, 0).ok) << "a device has no position";
    platform_.close(input.handle);
    OpenResult refused = open(name, OpenMode::kRegularOnly);
    EXPECT_EQ(refused.error, kAccessDenied);
    EXPECT_EQ(refused.reason, kNotRegularFile);
  }
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"sub"}));
  EXPECT_TRUE(fs::is_empty("sub"));
}

TEST_F(WindowsPlatformTest, APipeIsNoRegularFileAndHasNoPosition) {
  std::wstring name = L"\\\\.\\pipe\\irtl-test-" + std::to_wstring(::GetCurrentProcessId());
  // Two ends to connect to: one for each open.
  HANDLE servers[2];
  for (HANDLE& end : servers) {
    end = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 2, 4096, 4096, 0,
                             nullptr);
    ASSERT_NE(end, INVALID_HANDLE_VALUE);
  }
  HANDLE server = servers[1];
  std::string utf8 = windows::toUtf8(name);
  OpenResult refused = open(utf8, OpenMode::kRegularOnly);
  EXPECT_EQ(refused.reason, kNotRegularFile);
  ::CloseHandle(servers[0]);
  OpenResult input = open(utf8);
  ASSERT_TRUE(input.ok());
  DWORD put = 0;
  ASSERT_TRUE(::WriteFile(server, "piped", 5, &put, nullptr));
  ::CloseHandle(server);
  EXPECT_FALSE(platform_.isRegularFile(input.handle));
  SeekResult sought = platform_.seekFromStart(input.handle, 0);
  EXPECT_FALSE(sought.ok);
  EXPECT_EQ(sought.reason, ESPIPE);
  EXPECT_EQ(readAll(input.handle), "piped") << "a pipe whose writer has gone has ended";
  platform_.close(input.handle);
}

TEST_F(WindowsPlatformTest, CtrlCRemovesTheTemporaryFilesAndLeavesTheOldOnes) {
  makeFile("out.bin", "old");
  OpenResult open1 = create("out.bin");
  OpenResult open2 = create("new.bin");
  ASSERT_TRUE(open1.ok() && open2.ok());
  write(open1.handle, "half");
  EXPECT_EQ(scratch_.names().size(), 3u);
  // What the handler does when Ctrl-C or Ctrl-Break comes: the files go as the program ends,
  // still open as they are.
  windows::undoHalfDone();
  platform_.close(open1.handle);
  platform_.close(open2.handle);
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"out.bin"}));
  EXPECT_EQ(contents("out.bin"), "old");
}

TEST_F(WindowsPlatformTest, MakesDirectoriesAsMkdirDashP) {
  EXPECT_TRUE(makeDirectories("a\\b/c"));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_TRUE(makeDirectories("a\\b\\"));
  EXPECT_TRUE(makeDirectories(windows::toUtf8((scratch_.path() / "x" / "y").wstring())));
  EXPECT_TRUE(fs::is_directory("x/y"));
  makeFile("file", "x");
  DoneResult under = makeDirectories("file\\sub");
  EXPECT_FALSE(under);
  EXPECT_EQ(under.reason, ENOTDIR);
  DoneResult last = makeDirectories("file");
  EXPECT_FALSE(last);
  EXPECT_EQ(last.reason, EEXIST);
  EXPECT_TRUE(makeDirectories("\xC3\xA9t\xC3\xA9"));
  EXPECT_TRUE(fs::is_directory(pathOf("\xC3\xA9t\xC3\xA9")));
}

// A temporary file is read by nobody before it takes its name's place; a device is written
// where it stands, and whoever reads it sees each write.
TEST_F(WindowsPlatformTest, OnlyATemporaryFileHasItsWritesUnseen) {
  makeFile("old.bin", "old");
  for (std::string name : {"old.bin", "new.bin", "nul"}) {
    OpenResult created = create(name);
    ASSERT_TRUE(created.ok()) << name;
    EXPECT_EQ(created.writesUnseen, name != "nul") << name;
    platform_.close(created.handle);
  }
  platform_.discardOutputs();
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"old.bin"}));
}

// The directory the program runs in, by its whole name in UTF-8.
TEST_F(WindowsPlatformTest, TheCurrentDirectoryIsItsWholeNameInUtf8) {
  EXPECT_EQ(platform_.currentDirectory(), windows::toUtf8(scratch_.path().wstring()));
  fs::create_directory(pathOf("\xC3\xA9t\xC3\xA9"));
  fs::current_path(pathOf("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(platform_.currentDirectory(),
            windows::toUtf8(scratch_.path().wstring()) + "\\\xC3\xA9t\xC3\xA9");
  fs::current_path(scratch_.path());
}

TEST_F(WindowsPlatformTest, AChangeOfAWatchedFileIsSeen) {
  fs::create_directory("dir");
  std::string name = "dir\\watched.irt";
  ASSERT_TRUE(platform_.watchFile(bytesOf(name), name.size()));
  DoneResult missing = platform_.watchFile(bytesOf(std::string("nodir\\x")), 7);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.reason, ENOENT);
  std::atomic<bool> written = false;
  std::thread writer([&] {
    ::Sleep(200);
    makeFile("dir/other.irt", "not watched");
    makeFile("dir/WATCHED.IRT", "new");
    written = true;
  });
  EXPECT_EQ(platform_.waitForChange(), WatchResult::kChanged);
  writer.join();
  EXPECT_TRUE(written);
}

// The clock only moves forward and a wait is never over before its deadline; with no console on
// the standard input, a wait for a key waits out its time too.
TEST_F(WindowsPlatformTest, TheClockWaitsOutItsDeadlines) {
  uint64_t start = platform_.monotonicMicroseconds();
  EXPECT_FALSE(platform_.waitUntil(start + 20000, false).ok);
  uint64_t next = platform_.monotonicMicroseconds();
  EXPECT_GE(next, start + 20000);
  if (!platform_.isTerminal(kStdinHandle)) {
    EXPECT_FALSE(platform_.waitUntil(next + 20000, true).ok);
    EXPECT_GE(platform_.monotonicMicroseconds(), next + 20000);
  }
  // A deadline long past: no wait, and no key.
  EXPECT_FALSE(platform_.waitUntil(start, true).ok);
  EXPECT_FALSE(platform_.waitUntil(start, false).ok);
}

TEST_F(WindowsPlatformTest, AnEnvironmentVariableIsUtf8) {
  ::SetEnvironmentVariableW(L"IRTL_TEST_VALUE", L"\u00E9t\u00E9");
  std::string value;
  EXPECT_TRUE(platform_.environmentVariable("IRTL_TEST_VALUE", value));
  EXPECT_EQ(value, "\xC3\xA9t\xC3\xA9");
  ::SetEnvironmentVariableW(L"IRTL_TEST_VALUE", L"");
  EXPECT_TRUE(platform_.environmentVariable("IRTL_TEST_VALUE", value));
  EXPECT_EQ(value, "");
  ::SetEnvironmentVariableW(L"IRTL_TEST_VALUE", nullptr);
  EXPECT_FALSE(platform_.environmentVariable("IRTL_TEST_VALUE", value));
}

}  // namespace
}  // namespace irtl
