#include "translator/messages.h"

#include <cstdint>
#include <string>

namespace irtl::translator {

namespace {

bool show(Platform& platform, std::string_view text) {
  WriteResult result =
      platform.write(kStdoutHandle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return !result.failed && result.count == text.size();
}

void showAround(Platform& platform, std::string_view before, std::string_view name,
                std::string_view after) {
  std::string text;
  text.reserve(before.size() + name.size() + after.size());
  text.append(before).append(name).append(after);
  show(platform, text);
}

}  // namespace

void writeBanner(Platform& platform) {
  show(platform,
       "Binary to IRTC Translator. Version 1.00\r\n"
       "Copyright (C) 2026 the IRTL tools developers.\r\n"
       "Turns any file into IRTL source.\r\n"
       "\r\n");
}

void writeUsage(Platform& platform, std::string_view programName) {
  showAround(platform, "Usage: ", programName, " inpfile [outpfile]\r\n");
}

void writeCantOpen(Platform& platform, std::string_view name) {
  showAround(platform, "Can't open ", name, "");
}

// The leading line end puts the message on a line of its own even behind a partial translation.
void writeReadError(Platform& platform, std::string_view name) {
  showAround(platform, "\r\nRead error on ", name, "\r\n");
}

void writeWriteError(Platform& platform, std::string_view name) {
  showAround(platform, "\r\nWrite error on ", name, "\r\n");
}

}  // namespace irtl::translator
