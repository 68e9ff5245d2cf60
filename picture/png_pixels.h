// The pixels of a PNG file: 8-bit RGB or RGBA, or a palette of 1 to 8 bits a pixel with its
// transparency, not interlaced. The image data is inflated by zlib's uncompress, which the
// caller hands in: the tests link zlib, the build's font maker finds it at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace irtl::picture {

struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;    // 3 bytes a pixel, row by row
  std::vector<uint8_t> alpha;  // a byte a pixel: 255 opaque, 0 transparent
  uint32_t pixel(uint32_t x, uint32_t y) const {
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
  }
  uint8_t opacity(uint32_t x, uint32_t y) const {
    return alpha[static_cast<size_t>(y) * width + x];
  }
};

// zlib's library file, as Debian's zlib1g installs it.
inline constexpr const char* kZlibFile = "libz.so.1";

// zlib's uncompress: 0 when `source` inflates into `destination`, `*length` then its size.
using Uncompress = int (*)(unsigned char* destination, unsigned long* length,
                           const unsigned char* source, unsigned long sourceLength);

// False with `why` set for anything this reader does not take.
bool readPngPixels(const std::string& file, Uncompress uncompress, PngImage& image,
                   std::string& why);

}  // namespace irtl::picture
