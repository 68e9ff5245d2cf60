#include "viewer/run_in_directory.h"

#include <string_view>

#include "compiler/compile.h"
#include "platform/name_syntax.h"

namespace irtl::viewer {

namespace {

const uint8_t* bytesOf(const std::string& name) {
  return reinterpret_cast<const uint8_t*>(name.data());
}

}  // namespace

const std::string& RunInDirectory::inDirectory(const uint8_t* name, size_t length) {
  name_ =
      nameInDirectory(directory_, std::string_view(reinterpret_cast<const char*>(name), length));
  return name_;
}

OpenResult RunInDirectory::openForReading(const uint8_t* name, size_t length, OpenMode mode) {
  const std::string& path = inDirectory(name, length);
  return real().openForReading(bytesOf(path), path.size(), mode);
}

OpenResult RunInDirectory::createOutput(const uint8_t* name, size_t length) {
  const std::string& path = inDirectory(name, length);
  return real().createOutput(bytesOf(path), path.size());
}

bool RunInDirectory::namesOpenFile(Handle handle, const uint8_t* name, size_t length) {
  const std::string& path = inDirectory(name, length);
  return real().namesOpenFile(handle, bytesOf(path), path.size());
}

DoneResult RunInDirectory::makeDirectories(const uint8_t* name, size_t length) {
  const std::string& path = inDirectory(name, length);
  return real().makeDirectories(bytesOf(path), path.size());
}

std::string RunInDirectory::currentDirectory() {
  if (nameRootLength(directory_) != 0) return directory_;
  std::string behind = real().currentDirectory();
  return behind.empty() ? behind : nameInDirectory(behind, directory_);
}

DoneResult RunInDirectory::watchFile(const uint8_t* name, size_t length) {
  const std::string& path = inDirectory(name, length);
  return real().watchFile(bytesOf(path), path.size());
}

}  // namespace irtl::viewer
