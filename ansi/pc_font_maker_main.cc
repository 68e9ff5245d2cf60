// Run by the build: takes the PC font (8x16, code page 437) that libansilove draws its pictures
// with from the library and writes its 4,096 bytes into the C++ file named by the only argument
// (pc_font.inc), so that the art readers can tell whether a font that art carries is that font.
#include <cstdint>
#include <string>
#include <string_view>

#include "picture/ansilove_library.h"
#include "picture/build_tool.h"
#include "platform/posix_platform.h"

namespace {

constexpr const char* kFontSymbol = "font_pc_80x25";
constexpr size_t kFontBytes = 256 * 16;

bool fail(irtl::Platform& platform, std::string_view message) {
  return irtl::picture::buildToolFails(platform, "pc_font_maker", message);
}

bool make(irtl::Platform& platform, std::string_view name) {
  const auto* font = static_cast<const uint8_t*>(
      platform.librarySymbol(irtl::picture::kAnsiloveFile, kFontSymbol));
  if (font == nullptr) {
    return fail(platform, std::string("cannot find ") + kFontSymbol + " in " +
                              irtl::picture::kAnsiloveFile + " (Debian's libansilove1)");
  }
  std::string file =
      "// Made by pc_font_maker when the tools are built: libansilove's PC font, 16 bytes a\n"
      "// glyph, its top row first.\n"
      "inline constexpr uint8_t kPcFontBytes[4096] = {";
  for (size_t i = 0; i < kFontBytes; ++i) {
    file += i % 16 == 0 ? "\n    " : " ";
    file += std::to_string(font[i]) + ",";
  }
  file += "\n};\n";
  return irtl::picture::writeMadeFile(platform, "pc_font_maker", name, file);
}

}  // namespace

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  if (argc != 2) return fail(platform, "usage: pc_font_maker OUTPUT"), 2;
  return make(platform, argv[1]) ? 0 : 1;
}
