// The in-memory platform that the tests of every tool stand on: its files, streams and outputs
// behave as the real system's do, and each fault it injects comes where it was asked for.
#include "platform/memory_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace irtl {
namespace {

const uint8_t* bytesOf(std::string_view name) {
  return reinterpret_cast<const uint8_t*>(name.data());
}

OpenResult openRead(MemoryPlatform& platform, std::string_view name) {
  return platform.openForReading(bytesOf(name), name.size(), OpenMode::kAnyReadable);
}

OpenResult create(MemoryPlatform& platform, std::string_view name) {
  return platform.createOutput(bytesOf(name), name.size());
}

std::string readAll(MemoryPlatform& platform, Handle handle) {
  std::string out;
  uint8_t buffer[4096];
  for (;;) {
    ReadResult result = platform.read(handle, buffer, sizeof buffer);
    if (result.failed || result.count == 0) return out;
    out.append(reinterpret_cast<const char*>(buffer), result.count);
  }
}

WriteResult writeText(MemoryPlatform& platform, Handle handle, std::string_view text) {
  return platform.write(handle, bytesOf(text), text.size());
}

TEST(MemoryPlatform, OpensFilesAsTheSystemDoes) {
  MemoryPlatform platform;
  platform.addFile("a.irt", "abc");
  platform.addDirectory("sub");
  platform.addFile("sub/b.irt", "b");
  platform.addLink("A.IRT", "a.irt");

  OpenResult a = openRead(platform, "a.irt");
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.size, 3u);
  EXPECT_EQ(readAll(platform, a.handle), "abc");
  OpenResult link = openRead(platform, "A.IRT");
  ASSERT_TRUE(link.ok());
  EXPECT_EQ(link.identity, a.identity) << "a link reaches the same file";
  EXPECT_TRUE(platform.namesOpenFile(a.handle, bytesOf("A.IRT"), 5));
  EXPECT_FALSE(platform.namesOpenFile(a.handle, bytesOf("sub/b.irt"), 9));
  EXPECT_TRUE(openRead(platform, "sub/b.irt").ok());

  EXPECT_EQ(openRead(platform, "none.irt").error, kFileNotFound);
  EXPECT_EQ(openRead(platform, "nodir/b.irt").error, kPathNotFound);
  EXPECT_EQ(openRead(platform, "sub").error, kAccessDenied);
  EXPECT_EQ(platform.openForReading(bytesOf("a.irt\0x"), 7, OpenMode::kAnyReadable).error,
            kFileNotFound)
      << "a name holding a NUL opens nothing";
  EXPECT_EQ(platform.openLog().size(), 7u);
  EXPECT_EQ(platform.openHandleCount(), 3u);
  platform.close(a.handle);
  EXPECT_EQ(platform.openHandleCount(), 2u);
}

TEST(MemoryPlatform, InjectedOpenReadAndAllocationFaults) {
  MemoryPlatform platform;
  platform.addFile("a.irt", "0123456789");
  platform.failOpen("locked.irt", kAccessDenied);
  EXPECT_EQ(openRead(platform, "locked.irt").error, kAccessDenied);
  EXPECT_EQ(create(platform, "locked.irt").error, kAccessDenied);

  // Reads are cut to the limit; reading past byte 6 fails, what came before stands.
  platform.limitReadSize(4);
  platform.failRead("a.irt", 6);
  OpenResult a = openRead(platform, "a.irt");
  uint8_t buffer[16];
  ReadResult first = platform.read(a.handle, buffer, sizeof buffer);
  EXPECT_EQ(first.count, 4u);
  EXPECT_FALSE(first.failed);
  EXPECT_TRUE(platform.read(a.handle, buffer, sizeof buffer).failed);
  platform.close(a.handle);

  platform.failAllocationsAfter(1);
  uint8_t* block = platform.allocateBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(platform.allocateBlock(), nullptr);
  EXPECT_EQ(platform.liveBlockCount(), 1u);
  platform.releaseBlock(block);
  EXPECT_EQ(platform.liveBlockCount(), 0u);
}

// A write that would pass the limit takes what still fits (a full medium) or fails outright.
TEST(MemoryPlatform, InjectedWriteFaults) {
  MemoryPlatform full;
  full.failWrite(MemoryPlatform::kStdoutName, 5, false);
  EXPECT_EQ(writeText(full, kStdoutHandle, "abc").count, 3u);
  WriteResult cut = writeText(full, kStdoutHandle, "defg");
  EXPECT_EQ(cut.count, 2u);
  EXPECT_FALSE(cut.failed);
  EXPECT_EQ(writeText(full, kStdoutHandle, "h").count, 0u);
  EXPECT_EQ(full.stdoutBytes(), "abcde");

  MemoryPlatform broken;
  broken.failWrite("out.bin", 3, true);
  OpenResult out = create(broken, "out.bin");
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(writeText(broken, out.handle, "ab").count, 2u);
  EXPECT_TRUE(writeText(broken, out.handle, "cd").failed);
  EXPECT_EQ(broken.writeCallCount(), 2u);
  broken.close(out.handle);
  broken.discardOutputs();
  EXPECT_FALSE(broken.hasFile("out.bin"));
}

// An output is written to a temporary file beside its name, which takes the name only when it is
// committed; until then, and for good once discarded, the old file stays.
TEST(MemoryPlatform, OutputsTakeTheirNameOnlyWhenCommitted) {
  MemoryPlatform platform;
  platform.addDirectory("d");
  platform.addFile("d/out.bin", "old");
  OpenResult out = create(platform, "d/out.bin");
  ASSERT_TRUE(out.ok());
  EXPECT_TRUE(out.replacesFile);
  EXPECT_TRUE(platform.namesOpenFile(out.handle, bytesOf("d/out.bin"), 9));
  writeText(platform, out.handle, "new");
  EXPECT_EQ(*platform.file("d/out.bin"), "old");
  ASSERT_NE(platform.file("d/.irtl-1"), nullptr);
  EXPECT_EQ(*platform.file("d/.irtl-1"), "new");
  EXPECT_TRUE(platform.commitOutput(out.handle));
  EXPECT_EQ(*platform.file("d/out.bin"), "new");
  EXPECT_FALSE(platform.hasFile("d/.irtl-1"));

  OpenResult closed = create(platform, "d/out.bin");
  writeText(platform, closed.handle, "lost");
  platform.close(closed.handle);
  EXPECT_EQ(platform.unfinishedOutputCount(), 1u);
  platform.discardOutputs();
  EXPECT_EQ(platform.unfinishedOutputCount(), 0u);
  EXPECT_EQ(*platform.file("d/out.bin"), "new");

  platform.failCommit("d/out.bin");
  OpenResult refused = create(platform, "d/out.bin");
  writeText(platform, refused.handle, "late");
  EXPECT_FALSE(platform.commitOutput(refused.handle));
  EXPECT_EQ(*platform.file("d/out.bin"), "new");
  EXPECT_EQ(platform.openHandleCount(), 0u);

  EXPECT_EQ(create(platform, "nodir/x.bin").error, kPathNotFound);
  EXPECT_EQ(create(platform, "d").error, kAccessDenied);
}

// Each failure says why, as the real platform passes the system's reason on: the reason the
// system gives for the fault by default, or the one injected.
TEST(MemoryPlatform, EveryFailureCarriesItsReason) {
  MemoryPlatform platform;
  platform.addDirectory("d");
  platform.addFile("a.irt", "0123456789");
  EXPECT_EQ(openRead(platform, "none.irt").reason, ENOENT);
  EXPECT_EQ(openRead(platform, "nodir/b.irt").reason, ENOENT);
  EXPECT_EQ(openRead(platform, "d").reason, EISDIR);
  EXPECT_EQ(create(platform, "d").reason, EISDIR);
  // A FIFO or a device, where only a regular file will do, and a directory are refused for
  // their kind, by their reasons alone; any other open of the FIFO reads it.
  platform.addSpecialFile("fifo", "from a writer");
  OpenResult fifo = platform.openForReading(bytesOf("fifo"), 4, OpenMode::kRegularOnly);
  EXPECT_EQ(fifo.reason, kNotRegularFile);
  EXPECT_TRUE(fifo.notRegular());
  EXPECT_TRUE(openRead(platform, "d").notRegular());
  EXPECT_FALSE(openRead(platform, "none.irt").notRegular());
  EXPECT_TRUE(openRead(platform, "fifo").ok());
  platform.failOpen("locked.irt", kAccessDenied);
  platform.failOpen("busy.irt", kAccessDenied, ETXTBSY);
  EXPECT_EQ(openRead(platform, "locked.irt").reason, EACCES);
  EXPECT_EQ(create(platform, "busy.irt").reason, ETXTBSY);
  EXPECT_EQ(openRead(platform, "a.irt").reason, kNoReason);

  platform.failRead("a.irt", 2, EISDIR);
  OpenResult a = openRead(platform, "a.irt");
  uint8_t buffer[16];
  EXPECT_EQ(platform.read(a.handle, buffer, sizeof buffer).reason, EISDIR);
  EXPECT_EQ(platform.seekFromStart(kStdinHandle, 0).reason, ESPIPE);

  platform.failWrite(MemoryPlatform::kStdoutName, 2, false);
  platform.failWrite(MemoryPlatform::kStderrName, 0, true, EPIPE);
  EXPECT_EQ(writeText(platform, kStdoutHandle, "abc").reason, kNoReason) << "takes what fits";
  EXPECT_EQ(writeText(platform, kStdoutHandle, "c").reason, ENOSPC) << "then the medium is full";
  EXPECT_EQ(writeText(platform, kStderrHandle, "x").reason, EPIPE);

  platform.failCommit("d/out.bin", EXDEV);
  OpenResult out = create(platform, "d/out.bin");
  DoneResult committed = platform.commitOutput(out.handle);
  EXPECT_FALSE(committed.done);
  EXPECT_EQ(committed.reason, EXDEV);

  EXPECT_EQ(platform.reasonText(ENOENT), "No such file or directory");
  EXPECT_EQ(platform.reasonText(EPIPE), "Broken pipe");
  EXPECT_EQ(platform.reasonText(kNotRegularFile), "Not a regular file");
  EXPECT_EQ(platform.reasonText(kNoReason), "");
}

// Directories are made as mkdir -p makes them: every missing part, none that stands already,
// and never over a file.
TEST(MemoryPlatform, MakesDirectoriesAsMkdirDashP) {
  MemoryPlatform platform;
  platform.addFile("file", "x");
  EXPECT_TRUE(platform.makeDirectories(bytesOf("a/b/c"), 5).done);
  EXPECT_TRUE(platform.hasDirectory("a") && platform.hasDirectory("a/b") &&
              platform.hasDirectory("a/b/c"));
  EXPECT_TRUE(platform.makeDirectories(bytesOf("a/b/"), 4).done) << "it stands already";
  EXPECT_TRUE(create(platform, "a/b/c/out.bin").ok());
  DoneResult onFile = platform.makeDirectories(bytesOf("file"), 4);
  EXPECT_FALSE(onFile.done);
  EXPECT_EQ(onFile.reason, EEXIST);
  EXPECT_EQ(platform.makeDirectories(bytesOf("file/sub"), 8).reason, ENOTDIR);
  platform.failMakeDirectory("ro/x", EROFS);
  DoneResult refused = platform.makeDirectories(bytesOf("ro/x/y"), 6);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.reason, EROFS);
  EXPECT_FALSE(platform.hasDirectory("ro/x/y"));
}

TEST(MemoryPlatform, TheStandardInputSeeksOnlyWhenRedirectedFromAFile) {
  MemoryPlatform pipe;
  pipe.setStdin("piped");
  EXPECT_FALSE(pipe.seekToEnd(kStdinHandle).ok);
  EXPECT_EQ(readAll(pipe, kStdinHandle), "piped");
  EXPECT_FALSE(pipe.seekFromStart(kStdinHandle, 0).ok);

  MemoryPlatform file;
  file.setStdin("redirected", true);
  SeekResult end = file.seekToEnd(kStdinHandle);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.position, 10u);
  EXPECT_TRUE(file.seekFromStart(kStdinHandle, 5).ok);
  EXPECT_EQ(readAll(file, kStdinHandle), "ected");
  EXPECT_TRUE(file.read(kStdoutHandle, nullptr, 0).failed) << "the standard output is no input";
}

}  // namespace
}  // namespace irtl

namespace irtl {
namespace {

TEST(MemoryPlatform, TheClockMovesOnlyByWaitsAndKeysEndTheWaitsThatTakeThem) {
  MemoryPlatform platform;
  EXPECT_EQ(platform.monotonicMicroseconds(), 0u);
  EXPECT_FALSE(platform.waitUntil(250, false).ok);
  EXPECT_EQ(platform.monotonicMicroseconds(), 250u);
  // A deadline that has passed neither waits nor turns the clock back.
  EXPECT_FALSE(platform.waitUntil(100, true).ok);
  EXPECT_EQ(platform.monotonicMicroseconds(), 250u);

  platform.pressKeyAt(1000, 'x');
  platform.pressKeyAt(5000, 'q');
  // A wait without keys leaves them for the next that takes one.
  EXPECT_FALSE(platform.waitUntil(1500, false).ok);
  KeyResult late = platform.waitUntil(2000, true);
  EXPECT_TRUE(late.ok);
  EXPECT_EQ(late.key, 'x');
  EXPECT_EQ(platform.monotonicMicroseconds(), 1500u) << "pressed before the wait: at once";
  EXPECT_FALSE(platform.waitUntil(4000, true).ok) << "the next key comes after the deadline";
  EXPECT_EQ(platform.monotonicMicroseconds(), 4000u);
  KeyResult q = platform.waitUntil(9000, true);
  EXPECT_TRUE(q.ok);
  EXPECT_EQ(q.key, 'q');
  EXPECT_EQ(platform.monotonicMicroseconds(), 5000u) << "the key ends the wait when pressed";
  // The untimed keys are readKey's alone.
  platform.pressKeys("k");
  EXPECT_FALSE(platform.waitUntil(6000, true).ok);
  EXPECT_EQ(platform.readKey().key, 'k');
}

TEST(MemoryPlatform, WritesToTheStandardOutputAreTimed) {
  MemoryPlatform platform;
  platform.write(kStdoutHandle, bytesOf("ab"), 2);
  platform.waitUntil(70, false);
  platform.write(kStdoutHandle, bytesOf("cde"), 3);
  platform.write(kStderrHandle, bytesOf("e"), 1);
  ASSERT_EQ(platform.stdoutWrites().size(), 2u);
  EXPECT_EQ(platform.stdoutWrites()[0].micros, 0u);
  EXPECT_EQ(platform.stdoutWrites()[0].writtenBy, 2u);
  EXPECT_EQ(platform.stdoutWrites()[1].micros, 70u);
  EXPECT_EQ(platform.stdoutWrites()[1].writtenBy, 5u);
}

}  // namespace
}  // namespace irtl
