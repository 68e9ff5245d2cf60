// Run by the build: draws the font's 256 glyphs with libansilove, reads their pixels back, makes
// the web page's font of them (picture/web_font.h) and writes it, as the base64 text of a WOFF
// file, into the C++ file named by the only argument (page_font.inc). zlib, which inflates the
// drawing and compresses the font, is found at run time beside libansilove, which needs it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "picture/ansilove_library.h"
#include "picture/png.h"
#include "picture/png_pixels.h"
#include "picture/web_font.h"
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
  std::string line = "page_font_maker: " + std::string(message) + "\n";
  platform.write(irtl::kStderrHandle, reinterpret_cast<const uint8_t*>(line.data()), line.size());
  return false;
}

template <typename Function>
bool findZlib(irtl::Platform& platform, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(platform.librarySymbol(irtl::picture::kZlibFile, name));
  return function != nullptr;
}

// The glyphs' pixels in the drawing: glyph g at x = 8 g, a pixel of it where the drawing is
// not transparent.
bool readGlyphs(const irtl::picture::PngImage& drawing,
                std::array<irtl::picture::GlyphRows, 256>& glyphs) {
  using irtl::picture::kGlyphHeight;
  using irtl::picture::kGlyphWidth;
  if (drawing.width != 256 * kGlyphWidth || drawing.height != kGlyphHeight) return false;
  for (uint32_t glyph = 0; glyph < 256; ++glyph) {
    for (uint32_t y = 0; y < kGlyphHeight; ++y) {
      uint8_t row = 0;
      for (uint32_t x = 0; x < kGlyphWidth; ++x) {
        if (drawing.opacity(glyph * kGlyphWidth + x, y) != 0)
          row |= static_cast<uint8_t>(0x80 >> x);
      }
      glyphs[glyph][y] = row;
    }
  }
  return true;
}

bool make(irtl::Platform& platform, std::string_view name) {
  irtl::picture::AnsiloveLibrary library;
  if (!irtl::picture::loadAnsilove(platform, library)) {
    return fail(platform, std::string("cannot load ") + irtl::picture::kAnsiloveFile +
                              " (Debian's libansilove1)");
  }
  irtl::picture::Uncompress uncompress = nullptr;
  irtl::picture::Deflate deflate;
  if (!findZlib(platform, "uncompress", uncompress) ||
      !findZlib(platform, "compress2", deflate.compress) ||
      !findZlib(platform, "compressBound", deflate.bound)) {
    return fail(platform,
                std::string("cannot load ") + irtl::picture::kZlibFile + " (Debian's zlib1g)");
  }
  irtl::screen::StringSink png;
  if (irtl::picture::drawGlyphs(library, png) != irtl::picture::Drawn::kDrawn) {
    return fail(platform, "libansilove could not draw the glyphs");
  }
  irtl::picture::PngImage drawing;
  std::string why;
  std::array<irtl::picture::GlyphRows, 256> glyphs{};
  if (!irtl::picture::readPngPixels(png.text, uncompress, drawing, why) ||
      !readGlyphs(drawing, glyphs)) {
    return fail(platform, "cannot read libansilove's drawing of the glyphs: " +
                              (why.empty() ? std::string("not 256 glyphs of 8 by 16") : why));
  }
  std::string woff;
  if (!irtl::picture::woffFont(irtl::picture::trueTypeFont(glyphs), deflate, woff)) {
    return fail(platform, "zlib could not compress the font");
  }
  std::string file =
      "// Made by page_font_maker when the tools are built: the WOFF font of the 256 glyphs.\n"
      "inline constexpr char kPageFontBase64[] =\n    \"" +
      base64(woff) + "\";\n";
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
  if (argc != 2) return fail(platform, "usage: page_font_maker OUTPUT"), 2;
  return make(platform, argv[1]) ? 0 : 1;
}
