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

bool showAround(Platform& platform, std::string_view before, std::string_view name,
                std::string_view after) {
  std::string text;
  text.reserve(before.size() + name.size() + after.size());
  text.append(before).append(name).append(after);
  return show(platform, text);
}

}  // namespace

bool writeBanner(Platform& platform) {
  return show(platform,
              "Binary to IRTC Translator. Version 1.00\r\n"
              "Copyright (C) 2026 the IRTL tools developers.\r\n"
              "Turns any file into IRTL source.\r\n"
              "\r\n");
}

bool writeUsage(Platform& platform, std::string_view programName) {
  return showAround(platform, "Usage: ", programName, " inpfile [outpfile]\r\n");
}

bool writeCantOpen(Platform& platform, std::string_view name) {
  return showAround(platform, "Can't open ", name, "");
}

// The leading line end puts the message on a line of its own even behind a partial translation.
bool writeReadError(Platform& platform, std::string_view name) {
  return showAround(platform, "\r\nRead error on ", name, "\r\n");
}

bool writeWriteError(Platform& platform, std::string_view name) {
  return showAround(platform, "\r\nWrite error on ", name, "\r\n");
}

}  // namespace irtl::translator
