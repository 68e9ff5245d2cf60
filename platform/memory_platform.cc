#include "platform/memory_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/reason_text.h"

namespace irtl {

namespace {

std::string toName(const uint8_t* name, size_t length) {
  return std::string(reinterpret_cast<const char*>(name), length);
}

std::string parentOf(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

}  // namespace

MemoryPlatform::~MemoryPlatform() {
  for (uint8_t* block : liveBlocks_) delete[] block;
}

void MemoryPlatform::addFile(const std::string& name, std::string bytes) {
  files_[name] = std::move(bytes);
  specialFiles_.erase(name);
}

void MemoryPlatform::addSpecialFile(const std::string& name, std::string bytes) {
  files_[name] = std::move(bytes);
  specialFiles_.insert(name);
}

void MemoryPlatform::addDirectory(const std::string& name) {
  directories_.insert(name);
}

void MemoryPlatform::addLink(const std::string& name, const std::string& target) {
  links_[name] = target;
}

FileIdentity MemoryPlatform::identityOf(const std::string& name) {
  auto inode = inodes_.try_emplace(name, inodes_.size() + 1).first;
  return FileIdentity{1, inode->second};
}

const std::string* MemoryPlatform::file(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

void MemoryPlatform::setStdin(std::string bytes, bool seekable) {
  stdin_ = std::move(bytes);
  stdinSeekable_ = seekable;
  stdinPosition_ = 0;
  stdinFile_.clear();
}

void MemoryPlatform::redirectStdin(const std::string& name) {
  std::string key = fileNamed(name);
  setStdin(files_[key], true);
  stdinFile_ = key;
}

void MemoryPlatform::failOpen(const std::string& name, uint16_t code, Reason reason) {
  if (reason == kNoReason) {
    reason = code == kFileNotFound || code == kPathNotFound ? ENOENT
             : code == kNoHandle                            ? EMFILE
                                                            : EACCES;
  }
  openFaults_[name] = OpenFault{code, reason};
}

void MemoryPlatform::failWrite(const std::string& target, uint64_t afterBytes, bool error,
                               Reason reason) {
  if (reason == kNoReason) reason = error ? EIO : ENOSPC;
  writeFaults_[target] = WriteFault{afterBytes, error, reason};
}

void MemoryPlatform::failRead(const std::string& target, uint64_t afterBytes, Reason reason) {
  readFaults_[target] = ReadFault{afterBytes, reason};
}

void MemoryPlatform::failAllocationsAfter(size_t count) {
  allocationsLeft_ = count;
}

MemoryPlatform::OpenFault MemoryPlatform::lookupError(const std::string& name) const {
  if (name.empty() || name.find('\0') != std::string::npos) return {kFileNotFound, ENOENT};
  auto fault = openFaults_.find(name);
  if (fault != openFaults_.end()) return fault->second;
  std::string parent = parentOf(name);
  if (!parent.empty() && directories_.count(parent) == 0) return {kPathNotFound, ENOENT};
  return {};
}

OpenResult MemoryPlatform::openForReading(const uint8_t* name, size_t length, OpenMode mode) {
  std::string key = toName(name, length);
  openLog_.push_back(key);
  if (OpenFault fault = lookupError(key); fault.code != kOpenOk) {
    return {-1, fault.code, fault.reason};
  }
  key = fileNamed(key);
  if (directories_.count(key) != 0) return {-1, kAccessDenied, EISDIR};
  if (mode == OpenMode::kRegularOnly && specialFiles_.count(key) != 0) {
    return {-1, kAccessDenied, kNotRegularFile};
  }
  if (files_.count(key) == 0) return {-1, kFileNotFound, ENOENT};
  if (handles_.size() >= handleLimit_) return {-1, kNoHandle, EMFILE};
  Handle handle = nextHandle_++;
  handles_[handle] = OpenFile{key, 0, false, key};
  OpenResult opened{handle, kOpenOk};
  opened.identity = identityOf(key);
  opened.size = files_[key].size();
  return opened;
}

OpenResult MemoryPlatform::createOutput(const uint8_t* name, size_t length) {
  std::string key = toName(name, length);
  if (OpenFault fault = lookupError(key); fault.code != kOpenOk) {
    return {-1, fault.code == kFileNotFound ? static_cast<uint16_t>(kAccessDenied) : fault.code,
            fault.reason};
  }
  if (directories_.count(key) != 0) return {-1, kAccessDenied, EISDIR};
  if (handles_.size() >= handleLimit_) return {-1, kNoHandle, EMFILE};
  std::string parent = parentOf(key);
  std::string temporary =
      (parent.empty() ? "" : parent + "/") + ".irtl-" + std::to_string(++outputsCreated_);
  files_[temporary].clear();
  bytesWritten_[key] = 0;
  Handle handle = nextHandle_++;
  handles_[handle] = OpenFile{temporary, 0, true, key};
  outputs_.push_back(Output{key, temporary, handle});
  OpenResult created{handle, kOpenOk};
  created.identity = identityOf(temporary);
  created.writesUnseen = outputWritesHidden_;
  // The file at the name, which may be another name of a file (a link).
  std::string existing = fileNamed(key);
  if (files_.count(existing) != 0) {
    created.replacesFile = true;
    created.replaces = identityOf(existing);
  }
  return created;
}

std::string MemoryPlatform::fileNamed(const std::string& name) const {
  auto link = links_.find(name);
  return link != links_.end() ? link->second : name;
}

MemoryPlatform::Output* MemoryPlatform::outputFor(Handle handle) {
  for (Output& output : outputs_) {
    if (output.handle == handle && handle >= 0) return &output;
  }
  return nullptr;
}

DoneResult MemoryPlatform::commitOutput(Handle handle) {
  Output* output = outputFor(handle);
  handles_.erase(handle);
  if (output == nullptr) return {};
  return putInPlace(*output);
}

WaitingResult MemoryPlatform::closeWaitingOutput(Handle handle) {
  Output* output = outputFor(handle);
  handles_.erase(handle);
  if (output == nullptr) return {kWrittenDirectly};
  output->handle = -1;
  output->waiting = ++lastWaiting_;
  return {output->waiting};
}

DoneResult MemoryPlatform::finishWaitingOutput(uint64_t waiting, bool commit) {
  if (waiting == kWrittenDirectly) return {commit, kNoReason};
  for (Output& output : outputs_) {
    if (output.waiting != waiting) continue;
    if (commit) return putInPlace(output);
    files_.erase(output.temporary);
    outputs_.erase(outputs_.begin() + (&output - outputs_.data()));
    return {false, kNoReason};
  }
  return {false, EBADF};
}

DoneResult MemoryPlatform::putInPlace(Output& output) {
  auto fault = commitFaults_.find(output.name);
  DoneResult done{fault == commitFaults_.end(),
                  fault == commitFaults_.end() ? kNoReason : fault->second};
  if (done.done) {
    // The name is the new file's alone; a file it was another name of keeps its other names.
    links_.erase(output.name);
    files_[output.name] = std::move(files_[output.temporary]);
  }
  files_.erase(output.temporary);
  outputs_.erase(outputs_.begin() + (&output - outputs_.data()));
  return done;
}

void MemoryPlatform::discardOutputs() {
  for (const Output& output : outputs_) {
    handles_.erase(output.handle);
    files_.erase(output.temporary);
  }
  outputs_.clear();
}

bool MemoryPlatform::namesOpenFile(Handle handle, const uint8_t* name, size_t length) {
  if (handle == kStdinHandle) {
    return !stdinFile_.empty() && fileNamed(toName(name, length)) == stdinFile_;
  }
  auto it = handles_.find(handle);
  if (it == handles_.end()) return false;
  std::string key = fileNamed(toName(name, length));
  Output* output = outputFor(handle);
  return it->second.name == key || (output != nullptr && output->name == key);
}

bool MemoryPlatform::isRegularFile(Handle handle) {
  return handle == kStdinHandle ? stdinSeekable_ : handles_.count(handle) != 0;
}

std::string* MemoryPlatform::streamFor(Handle handle, std::string* name) {
  switch (handle) {
    case kStdinHandle:
      *name = kStdinName;
      return &stdin_;
    case kStdoutHandle:
      *name = kStdoutName;
      return &stdout_;
    case kStderrHandle:
      *name = kStderrName;
      return &stderr_;
    default:
      break;
  }
  auto it = handles_.find(handle);
  if (it == handles_.end()) return nullptr;
  *name = it->second.faultName;
  return &files_[it->second.name];
}

ReadResult MemoryPlatform::read(Handle handle, uint8_t* buffer, size_t size) {
  std::string name;
  std::string* bytes = streamFor(handle, &name);
  if (bytes == nullptr || handle == kStdoutHandle || handle == kStderrHandle) {
    return {0, true, EBADF};
  }
  uint64_t* position = handle == kStdinHandle ? &stdinPosition_ : &handles_[handle].position;
  if (readLimit_ != 0) size = std::min(size, readLimit_);
  uint64_t end = std::min<uint64_t>(*position + size, bytes->size());
  auto fault = readFaults_.find(name);
  if (fault != readFaults_.end() && end > fault->second.afterBytes) {
    return {0, true, fault->second.reason};
  }
  size_t count = *position < end ? static_cast<size_t>(end - *position) : 0;
  if (count != 0) std::memcpy(buffer, bytes->data() + *position, count);
  *position += count;
  return {count, false};
}

WriteResult MemoryPlatform::write(Handle handle, const uint8_t* data, size_t size) {
  ++writeCalls_;
  std::string name;
  std::string* bytes = streamFor(handle, &name);
  if (bytes == nullptr || handle == kStdinHandle) return {0, true, EBADF};
  if (handle > kStderrHandle && !handles_[handle].writable) return {0, true, EBADF};
  uint64_t& written = bytesWritten_[name];
  size_t count = size;
  Reason reason = kNoReason;
  auto fault = writeFaults_.find(name);
  if (fault != writeFaults_.end() && written + size > fault->second.afterBytes) {
    if (fault->second.error) return {0, true, fault->second.reason};
    count = written >= fault->second.afterBytes
                ? 0
                : static_cast<size_t>(fault->second.afterBytes - written);
    // The write that finds the medium full says why; the one before it takes what fits.
    if (count == 0) reason = fault->second.reason;
  }
  if (handle > kStderrHandle) {
    OpenFile& open = handles_[handle];
    if (bytes->size() < open.position + count) bytes->resize(open.position + count);
    bytes->replace(open.position, count, reinterpret_cast<const char*>(data), count);
    open.position += count;
  } else {
    bytes->append(reinterpret_cast<const char*>(data), count);
    if (handle == kStdoutHandle && count != 0) stdoutWrites_.push_back({clock_, bytes->size()});
  }
  written += count;
  return {count, false, reason};
}

SeekResult MemoryPlatform::seekFromStart(Handle handle, uint64_t offset) {
  if (handle == kStdinHandle) {
    if (!stdinSeekable_) return {false, 0, ESPIPE};
    stdinPosition_ = offset;
    return {true, offset, kNoReason};
  }
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {false, 0, ESPIPE};
  it->second.position = offset;
  return {true, offset, kNoReason};
}

SeekResult MemoryPlatform::seekToEnd(Handle handle) {
  if (handle == kStdinHandle) {
    if (!stdinSeekable_) return {false, 0, ESPIPE};
    stdinPosition_ = stdin_.size();
    return {true, stdinPosition_, kNoReason};
  }
  auto it = handles_.find(handle);
  if (it == handles_.end()) return {false, 0, ESPIPE};
  it->second.position = files_[it->second.name].size();
  return {true, it->second.position, kNoReason};
}

void MemoryPlatform::close(Handle handle) {
  if (Output* output = outputFor(handle)) output->handle = -1;
  handles_.erase(handle);
}

DoneResult MemoryPlatform::makeDirectories(const uint8_t* name, size_t length) {
  std::string path = toName(name, length);
  if (path.empty() || path.find('\0') != std::string::npos) return {false, ENOENT};
  // Each part from the top down, as the real platform makes them.
  size_t end = 0;
  while (end < path.size()) {
    end = path.find('/', end + 1);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(0, end);
    if (part.back() == '/') continue;
    if (auto fault = directoryFaults_.find(part); fault != directoryFaults_.end()) {
      return {false, fault->second};
    }
    if (files_.count(fileNamed(part)) != 0) return {false, end < path.size() ? ENOTDIR : EEXIST};
    directories_.insert(part);
  }
  return {};
}

std::string MemoryPlatform::reasonText(Reason reason) {
  return reasonTextOf(reason);
}

uint8_t* MemoryPlatform::allocateBlock() {
  if (allocationsLeft_) {
    if (*allocationsLeft_ == 0) return nullptr;
    --*allocationsLeft_;
  }
  auto* block = new uint8_t[kBlockSize];
  liveBlocks_.insert(block);
  return block;
}

void MemoryPlatform::releaseBlock(uint8_t* block) {
  if (liveBlocks_.erase(block) != 0) delete[] block;
}

void MemoryPlatform::setTerminal(Handle handle, bool terminal) {
  if (terminal) {
    terminals_.insert(handle);
  } else {
    terminals_.erase(handle);
  }
}

bool MemoryPlatform::environmentVariable(std::string_view name, std::string& value) {
  auto found = environment_.find(std::string(name));
  if (found == environment_.end()) return false;
  value = found->second;
  return true;
}

KeyResult MemoryPlatform::readKey() {
  if (keys_.empty()) return {};
  uint8_t key = static_cast<uint8_t>(keys_[0]);
  keys_.erase(0, 1);
  return {true, key};
}

KeyResult MemoryPlatform::waitUntil(uint64_t deadline, bool forKey) {
  if (forKey && !timedKeys_.empty() && timedKeys_.front().micros <= deadline) {
    TimedKey pressed = timedKeys_.front();
    timedKeys_.pop_front();
    clock_ = std::max(clock_, pressed.micros);
    return {true, pressed.key};
  }
  clock_ = std::max(clock_, deadline);
  return {};
}

DoneResult MemoryPlatform::watchFile(const uint8_t* name, size_t length) {
  std::string key = toName(name, length);
  if (auto fault = watchFaults_.find(key); fault != watchFaults_.end()) {
    return {false, fault->second};
  }
  watched_.insert(key);
  return {};
}

WatchResult MemoryPlatform::waitForChange() {
  if (watched_.empty()) return WatchResult::kFailed;
  if (changes_.empty()) return WatchResult::kEnded;
  auto change = std::move(changes_.front());
  changes_.pop_front();
  change(*this);
  return WatchResult::kChanged;
}

}  // namespace irtl
