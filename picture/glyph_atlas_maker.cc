// Run by the build: draws the font's 256 glyphs with libansilove and writes them, as the base64
// text of the PNG, into the C++ file named by the only argument (glyph_atlas.inc).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "picture/ansilove_library.h"
#include "picture/png.h"
#include "platform/posix_platform.h"
#include "screen/text_sink.h"

namespace {

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16;
    if (at + 1 < bytes.size())
      group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    if (at + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[at + 2]);
    text.push_back(kDigits[(group >> 18) & 63]);
    text.push_back(kDigits[(group >> 12) & 63]);
    text.push_back(at + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=');
    text.push_back(at + 2 < bytes.size() ? kDigits[group & 63] : '=');
  }
  return text;
}

bool fail(irtl::Platform& platform, std::string_view message) {
  std::string line = "glyph_atlas_maker: " + std::string(message) + "\n";
  platform.write(irtl::kStderrHandle, reinterpret_cast<const uint8_t*>(line.data()), line.size());
  return false;
}

bool make(irtl::Platform& platform, std::string_view name) {
  irtl::picture::AnsiloveLibrary library;
  if (!irtl::picture::loadAnsilove(platform, library)) {
    return fail(platform, std::string("cannot load ") + irtl::picture::kAnsiloveFile +
                              " (Debian's libansilove1)");
  }
  irtl::screen::StringSink png;
  if (irtl::picture::drawGlyphs(library, png) != irtl::picture::Drawn::kDrawn) {
    return fail(platform, "libansilove could not draw the glyphs");
  }
  std::string file =
      "// Made by glyph_atlas_maker when the tools are built: the PNG of the 256 glyphs.\n"
      "inline constexpr char kGlyphAtlasBase64[] =\n    \"" +
      base64(png.text) + "\";\n";
  irtl::OpenResult created =
      platform.createOutput(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  if (!created.ok()) return fail(platform, "cannot create " + std::string(name));
  irtl::WriteResult written = irtl::writeFully(
      platform, created.handle, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  if (written.failed || written.count != file.size() || !platform.commitOutput(created.handle)) {
    return fail(platform, "cannot write " + std::string(name));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  irtl::PosixPlatform platform;
  if (argc != 2) return fail(platform, "usage: glyph_atlas_maker OUTPUT"), 2;
  return make(platform, argv[1]) ? 0 : 1;
}
