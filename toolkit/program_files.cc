#include "toolkit/program_files.h"

#include <cstdint>

namespace irtl::toolkit {

namespace {

const uint8_t* bytesOf(std::string_view name) {
  return reinterpret_cast<const uint8_t*>(name.data());
}

}  // namespace

Reason whyNoDirectory(Platform& platform, std::string_view name) {
  OpenResult opened = platform.openForReading(reinterpret_cast<const uint8_t*>(name.data()),
                                              name.size(), OpenMode::kRegularOnly);
  if (opened.ok()) {
    platform.close(opened.handle);
    return ENOTDIR;
  }
  if (opened.reason == EISDIR) return kNoReason;
  if (opened.reason == ENOENT || opened.reason == ENOTDIR) return opened.reason;
  // A FIFO or a device is no directory either; a directory that cannot be opened may still be
  // entered.
  return opened.reason == kNotRegularFile ? ENOTDIR : kNoReason;
}

bool openInput(Platform& platform, std::string_view name, OpenMode mode, InputFile& input) {
  input.name = name;
  input.handle = -1;
  input.reason = kNoReason;
  if (isStandardInput(input)) {
    input.handle = kStdinHandle;
    return true;
  }
  OpenResult opened = platform.openForReading(bytesOf(name), name.size(), mode);
  input.reason = opened.reason;
  if (!opened.ok()) return false;
  input.handle = opened.handle;
  return true;
}

void closeInput(Platform& platform, InputFile& input) {
  if (!isStandardInput(input) && input.handle >= 0) platform.close(input.handle);
  input.handle = -1;
}

bool namesOpenFile(Platform& platform, Handle handle, std::string_view name) {
  return handle >= 0 && platform.namesOpenFile(handle, bytesOf(name), name.size());
}

Handle guardedHandle(Platform& platform, Handle input) {
  if (input == kStdinHandle && !platform.isRegularFile(kStdinHandle)) return -1;
  return input;
}

Created createOutput(Platform& platform, std::string_view name, Handle input, OutputFile& output) {
  output.name = name;
  output.handle = -1;
  output.replacesFile = false;
  if (isStandardOutput(output)) {
    output.handle = kStdoutHandle;
    return Created::kCreated;
  }
  // Creating the input's own file would destroy it before it is read.
  if (namesOpenFile(platform, input, name)) return Created::kIsTheInput;
  OpenResult created = platform.createOutput(bytesOf(name), name.size());
  output.reason = created.reason;
  if (!created.ok()) return Created::kFailed;
  output.handle = created.handle;
  output.replacesFile = created.replacesFile;
  output.replaces = created.replaces;
  return Created::kCreated;
}

bool finishOutput(Platform& platform, OutputFile& output, bool written) {
  if (output.waiting != 0) {
    uint64_t waiting = output.waiting;
    output.waiting = 0;
    DoneResult finished = platform.finishWaitingOutput(waiting, written);
    if (written) output.reason = finished.reason;
    return finished.done && written;
  }
  if (isStandardOutput(output) || output.handle < 0) return written;
  Handle handle = output.handle;
  output.handle = -1;
  if (written) {
    DoneResult committed = platform.commitOutput(handle);
    output.reason = committed.reason;
    return committed.done;
  }
  platform.close(handle);
  return false;
}

bool holdOutput(Platform& platform, OutputFile& output) {
  if (isStandardOutput(output) || output.handle < 0) return true;
  Handle handle = output.handle;
  output.handle = -1;
  WaitingResult closed = platform.closeWaitingOutput(handle);
  output.waiting = closed.waiting;
  output.reason = closed.reason;
  return output.waiting != 0;
}

}  // namespace irtl::toolkit
