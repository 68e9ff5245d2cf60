#include "picture/png_pixels.h"

#include <cstdlib>

namespace irtl::picture {

namespace {

uint32_t bigEndian(const std::string& bytes, size_t at) {
  return (uint32_t{static_cast<uint8_t>(bytes[at])} << 24) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8) | static_cast<uint8_t>(bytes[at + 3]);
}

int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool readPngPixels(const std::string& file, Uncompress uncompress, PngImage& image,
                   std::string& why) {
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    why = "not a PNG file";
    return false;
  }
  std::string compressed;
  uint32_t channels = 0;
  uint32_t depth = 8;
  bool palette = false;
  std::string colours;         // the palette, 3 bytes a colour
  std::string transparencies;  // an alpha byte for each palette colour, or fewer
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = bigEndian(file, at);
    std::string type = file.substr(at + 4, 4);
    if (at + 12 + length > file.size()) break;
    if (type == "IHDR") {
      image.width = bigEndian(file, at + 8);
      image.height = bigEndian(file, at + 12);
      depth = static_cast<uint8_t>(file[at + 16]);
      uint8_t colour = static_cast<uint8_t>(file[at + 17]);
      uint8_t interlace = static_cast<uint8_t>(file[at + 20]);
      palette = colour == 3;
      bool taken = palette ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                           : depth == 8 && (colour == 2 || colour == 6);
      if (!taken || interlace != 0) {
        why = "a PNG form this reader does not take";
        return false;
      }
      channels = palette ? 1 : colour == 2 ? 3 : 4;
    } else if (type == "PLTE") {
      colours = file.substr(at + 8, length);
    } else if (type == "tRNS") {
      transparencies = file.substr(at + 8, length);
    } else if (type == "IDAT") {
      compressed.append(file, at + 8, length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (channels == 0 || (palette && colours.empty())) {
    why = "no image header, or a palette image without its palette";
    return false;
  }
  size_t stride = (static_cast<size_t>(image.width) * channels * depth + 7) / 8;
  size_t step = channels * depth < 8 ? 1 : channels * depth / 8;  // bytes a filter looks back
  std::vector<uint8_t> raw((stride + 1) * image.height);
  // zlib counts in unsigned long, 32 bits on Windows: a picture's bytes fit.
  auto size = static_cast<unsigned long>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const unsigned char*>(compressed.data()),
                 static_cast<unsigned long>(compressed.size())) != 0 ||
      size != raw.size()) {
    why = "the image data does not inflate to its size";
    return false;
  }
  std::vector<uint8_t> previous(stride, 0), current(stride);
  image.rgb.clear();
  image.rgb.reserve(static_cast<size_t>(image.width) * image.height * 3);
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t* line = raw.data() + y * (stride + 1);
    uint8_t filter = line[0];
    for (size_t i = 0; i < stride; ++i) {
      int a = i >= step ? current[i - step] : 0;
      int b = previous[i];
      int c = i >= step ? previous[i - step] : 0;
      int predicted = filter == 1   ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                      : filter == 4 ? paeth(a, b, c)
                                    : 0;
      current[i] = static_cast<uint8_t>(line[1 + i] + predicted);
    }
    for (uint32_t x = 0; x < image.width; ++x) {
      if (palette) {
        size_t bit = static_cast<size_t>(x) * depth;
        uint32_t index = (current[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        if (3 * index + 2 >= colours.size()) {
          why = "a pixel names no colour of the palette";
          return false;
        }
        for (uint32_t k = 0; k < 3; ++k) {
          image.rgb.push_back(static_cast<uint8_t>(colours[3 * index + k]));
        }
        image.alpha.push_back(index < transparencies.size()
                                  ? static_cast<uint8_t>(transparencies[index])
                                  : uint8_t{255});
        continue;
      }
      for (uint32_t k = 0; k < 3; ++k) image.rgb.push_back(current[x * channels + k]);
      image.alpha.push_back(channels == 4 ? current[x * channels + 3] : uint8_t{255});
    }
    previous.swap(current);
  }
  return true;
}

}  // namespace irtl::picture
