// An in-memory Platform for tests: files are byte strings held by name, the standard streams
// are byte strings, and every fault the tools must survive can be injected.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace irtl {

class MemoryPlatform final : public Platform {
 public:
  // Names of the standard streams in the fault functions.
  static constexpr const char* kStdinName = "<stdin>";
  static constexpr const char* kStdoutName = "<stdout>";
  static constexpr const char* kStderrName = "<stderr>";

  MemoryPlatform() = default;
  ~MemoryPlatform() override;
  MemoryPlatform(const MemoryPlatform&) = delete;
  MemoryPlatform& operator=(const MemoryPlatform&) = delete;

  // The file system. A name containing '/' lives in the directory before its last '/'; that
  // directory must have been added (addDirectory) for the file to be reachable, otherwise opens
  // fail with kPathNotFound. An output is written to the temporary file .irtl-N (N counting the
  // outputs from 1) in the directory of its name, which takes the name only when committed.
  void addFile(const std::string& name, std::string bytes);
  void addDirectory(const std::string& name);
  // A file that is no regular file (a FIFO whose writer has written `bytes`, a device): an open
  // where only a regular file will do refuses it, any other open reads its bytes.
  void addSpecialFile(const std::string& name, std::string bytes);
  // Another name for the existing file `target`, as a hard link: opening either reads the same
  // bytes, and both give the same identity.
  void addLink(const std::string& name, const std::string& target);
  // nullptr when there is no such file.
  const std::string* file(const std::string& name) const;
  bool hasFile(const std::string& name) const { return file(name) != nullptr; }
  bool hasDirectory(const std::string& name) const { return directories_.count(name) != 0; }

  // Standard input; a seekable standard input behaves like a redirected regular file.
  void setStdin(std::string bytes, bool seekable = false);
  // Standard input redirected from the existing file `name`: its bytes, seekable, and the file
  // that namesOpenFile finds behind the standard input.
  void redirectStdin(const std::string& name);
  const std::string& stdoutBytes() const { return stdout_; }
  const std::string& stderrBytes() const { return stderr_; }

  // Faults. `target` is a file name or one of the stream names above. Each fault comes with the
  // system's reason (an errno value), as the real platform passes it on; left out, it is the
  // reason the system most often gives for that fault.
  // Every open (for reading or as an output) of `name` fails with `code`; by default for the
  // reason ENOENT (kFileNotFound, kPathNotFound), EMFILE (kNoHandle) or EACCES.
  void failOpen(const std::string& name, uint16_t code, Reason reason = kNoReason);
  // Committing an output named `name` fails, as when its temporary file cannot be renamed.
  void failCommit(const std::string& name, Reason reason = EACCES) { commitFaults_[name] = reason; }
  // Once `afterBytes` bytes have been written to `target` (for an output: its name) in all, each
  // further write takes only what still fits below the limit (short write: ENOSPC), or fails
  // outright when `error` is set (EIO).
  void failWrite(const std::string& target, uint64_t afterBytes, bool error,
                 Reason reason = kNoReason);
  // Reading `target` beyond `afterBytes` bytes from its start fails.
  void failRead(const std::string& target, uint64_t afterBytes, Reason reason = EIO);
  // Making the directory `name` (or one below it, which needs it) fails.
  void failMakeDirectory(const std::string& name, Reason reason) {
    directoryFaults_[name] = reason;
  }
  // The first `count` block allocations succeed, every later one fails.
  void failAllocationsAfter(size_t count);
  // At most `handles` files are open at a time: a further open fails with kNoHandle, as when
  // the system's limit of descriptors is reached.
  void limitOpenHandles(size_t handles) { handleLimit_ = handles; }
  // Reads deliver at most this many bytes at a time (short reads are not the end).
  void limitReadSize(size_t bytes) { readLimit_ = bytes; }
  // Outputs report that their writes are seen by nobody, as the real platform's temporary files
  // do. By default a test sees each write of an output (writeCallCount counts them), as a
  // device's or a FIFO's writes are seen.
  void hideOutputWrites() { outputWritesHidden_ = true; }

  // The terminal, the environment, the keyboard and watches; there is no library, and the
  // calendar stands at 2026-12-22.
  void setTerminal(Handle handle, bool terminal);
  void setEnvironment(const std::string& name, std::string value) { environment_[name] = value; }
  // Keys pressed, in order; once they are used up, readKey fails.
  void pressKeys(std::string keys) { keys_.append(keys); }
  // The clock stands still but for the waits, each of which moves it on to its deadline, or to
  // the time of the key that ends it. A key pressed when the clock reads `micros`, for the
  // waits that take keys (readKey takes only the keys of pressKeys); one pressed while no such
  // wait was on ends the next at once.
  void pressKeyAt(uint64_t micros, uint8_t key) { timedKeys_.push_back({micros, key}); }
  // Each write to the standard output with the clock's reading when it was made: the bytes
  // written by then in all, counted from the first.
  struct TimedWrite {
    uint64_t micros = 0;
    size_t writtenBy = 0;
  };
  const std::vector<TimedWrite>& stdoutWrites() const { return stdoutWrites_; }
  // What happens while the program waits for a change: each wait runs the next of these and
  // reports a change; once they are used up, the wait reports the end of the watch.
  void addChange(std::function<void(MemoryPlatform&)> change) {
    changes_.push_back(std::move(change));
  }
  const std::set<std::string>& watchedFiles() const { return watched_; }
  // Watching `name` fails.
  void failWatch(const std::string& name, Reason reason) { watchFaults_[name] = reason; }

  // Every open for reading, in order, by name (the standard input as kStdinName).
  const std::vector<std::string>& openLog() const { return openLog_; }
  size_t openHandleCount() const { return handles_.size(); }
  // Outputs created and neither committed nor discarded, open or closed.
  size_t unfinishedOutputCount() const { return outputs_.size(); }
  size_t liveBlockCount() const { return liveBlocks_.size(); }
  size_t writeCallCount() const { return writeCalls_; }

  // Platform
  OpenResult openForReading(const uint8_t* name, size_t length, OpenMode mode) override;
  OpenResult createOutput(const uint8_t* name, size_t length) override;
  DoneResult commitOutput(Handle handle) override;
  WaitingResult closeWaitingOutput(Handle handle) override;
  DoneResult finishWaitingOutput(uint64_t waiting, bool commit) override;
  void discardOutputs() override;
  bool namesOpenFile(Handle handle, const uint8_t* name, size_t length) override;
  bool isRegularFile(Handle handle) override;
  ReadResult read(Handle handle, uint8_t* buffer, size_t size) override;
  WriteResult write(Handle handle, const uint8_t* data, size_t size) override;
  SeekResult seekFromStart(Handle handle, uint64_t offset) override;
  SeekResult seekToEnd(Handle handle) override;
  void close(Handle handle) override;
  DoneResult makeDirectories(const uint8_t* name, size_t length) override;
  std::string reasonText(Reason reason) override;
  uint8_t* allocateBlock() override;
  void releaseBlock(uint8_t* block) override;
  bool isTerminal(Handle handle) override { return terminals_.count(handle) != 0; }
  bool environmentVariable(std::string_view name, std::string& value) override;
  KeyResult readKey() override;
  uint64_t monotonicMicroseconds() override { return clock_; }
  KeyResult waitUntil(uint64_t deadline, bool forKey) override;
  DoneResult watchFile(const uint8_t* name, size_t length) override;
  WatchResult waitForChange() override;
  uint32_t today() override { return 20261222; }
  // The directory the program runs in: empty (not known) unless a test sets one.
  void setCurrentDirectory(std::string directory) { currentDirectory_ = std::move(directory); }
  std::string currentDirectory() override { return currentDirectory_; }

 private:
  struct OpenFile {
    std::string name;  // the file its bytes come from or go to
    uint64_t position = 0;
    bool writable = false;
    std::string faultName;  // the name its faults are given by: an output's own name
  };
  struct Output {
    std::string name;
    std::string temporary;
    Handle handle = -1;    // -1 once closed
    uint64_t waiting = 0;  // once closed to wait: the number it waits under
  };
  // The number of a waiting output that was written directly (the standard output).
  static constexpr uint64_t kWrittenDirectly = UINT64_MAX;
  struct WriteFault {
    uint64_t afterBytes = 0;
    bool error = false;
    Reason reason = kNoReason;
  };
  struct OpenFault {
    uint16_t code = kOpenOk;
    Reason reason = kNoReason;
  };
  struct ReadFault {
    uint64_t afterBytes = 0;
    Reason reason = kNoReason;
  };

  std::string* streamFor(Handle handle, std::string* name);
  // The file a name denotes: the name itself, or the file it is another name of.
  std::string fileNamed(const std::string& name) const;
  Output* outputFor(Handle handle);
  DoneResult putInPlace(Output& output);
  OpenFault lookupError(const std::string& name) const;
  FileIdentity identityOf(const std::string& name);

  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::set<std::string> specialFiles_;
  std::map<std::string, std::string> links_;  // name -> the file it names
  std::map<std::string, uint64_t> inodes_;    // file -> its inode, given at first sight
  std::map<Handle, OpenFile> handles_;
  Handle nextHandle_ = 5;
  std::vector<Output> outputs_;
  size_t outputsCreated_ = 0;
  uint64_t lastWaiting_ = 0;
  size_t handleLimit_ = SIZE_MAX;

  std::string stdin_;
  bool stdinSeekable_ = false;  // a regular file
  std::string stdinFile_;       // the file it is redirected from, if named
  uint64_t stdinPosition_ = 0;
  std::string stdout_;
  std::string stderr_;

  std::map<std::string, OpenFault> openFaults_;
  std::map<std::string, WriteFault> writeFaults_;
  std::map<std::string, Reason> commitFaults_;
  std::map<std::string, ReadFault> readFaults_;
  std::map<std::string, Reason> directoryFaults_;
  std::map<std::string, uint64_t> bytesWritten_;
  std::optional<size_t> allocationsLeft_;
  size_t readLimit_ = 0;

  std::set<Handle> terminals_;
  std::map<std::string, std::string> environment_;
  std::string keys_;
  struct TimedKey {
    uint64_t micros = 0;
    uint8_t key = 0;
  };
  std::deque<TimedKey> timedKeys_;  // in the order they were pressed
  uint64_t clock_ = 0;
  std::vector<TimedWrite> stdoutWrites_;
  std::deque<std::function<void(MemoryPlatform&)>> changes_;
  std::set<std::string> watched_;
  std::map<std::string, Reason> watchFaults_;
  std::string currentDirectory_;

  std::vector<std::string> openLog_;
  std::set<uint8_t*> liveBlocks_;
  size_t writeCalls_ = 0;
  bool outputWritesHidden_ = false;
};

}  // namespace irtl
