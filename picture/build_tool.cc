#include "picture/build_tool.h"

#include <cstdint>
#include <string>

namespace irtl::picture {

bool buildToolFails(Platform& platform, std::string_view tool, std::string_view message) {
  std::string line = std::string(tool) + ": " + std::string(message) + "\n";
  platform.write(kStderrHandle, reinterpret_cast<const uint8_t*>(line.data()), line.size());
  return false;
}

bool writeMadeFile(Platform& platform, std::string_view tool, std::string_view name,
                   std::string_view text) {
  OpenResult created =
      platform.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  if (!created.ok()) return buildToolFails(platform, tool, "cannot create " + std::string(name));
  WriteResult written = writeFully(platform, created.handle,
                                   reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (written.failed || written.count != text.size() || !platform.commitOutput(created.handle)) {
    return buildToolFails(platform, tool, "cannot write " + std::string(name));
  }
  return true;
}

}  // namespace irtl::picture
