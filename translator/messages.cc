#include "translator/messages.h"

#include <cstdint>
#include <string>

#include "toolkit/program_messages.h"

namespace irtl::translator {

namespace {

bool show(Platform& platform, std::string_view text) {
  WriteResult result =
      platform.write(kStdoutHandle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return !result.failed && result.count == text.size();
}

bool showAround(Platform& platform, std::string_view before, std::string_view name,
                std::string_view after) {
  std::string text(before);
  text.append(inTextMode(name)).append(after);
  return show(platform, text);
}

}  // namespace

std::string inTextMode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

void writeBanner(Platform& platform) {
  show(platform,
       "Binary to IRTC Translator. Version 1.00\r\n"
       "Copyright (C) 2026 the IRTL tools developers.\r\n"
       "Turns any file into IRTL source.\r\n"
       "\r\n");
}

bool writeUsage(Platform& platform, std::string_view programName) {
  return showAround(platform, "Usage: ", programName, " inpfile [outpfile]\r\n");
}

bool writeVersion(Platform& platform) {
  return show(platform, inTextMode(toolkit::versionLine("bin2irtl", "1.00") + "\n"));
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
