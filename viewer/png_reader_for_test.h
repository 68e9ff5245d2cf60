// Reading the PNG screenshots a browser writes, for the tests that check pixels: 8-bit RGB or
// RGBA, not interlaced, decompressed with zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace irtl::viewer {

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
  uint32_t pixel(uint32_t x, uint32_t y) const {
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
  }
};

inline uint32_t bigEndian(const std::string& bytes, size_t at) {
  return (uint32_t{static_cast<uint8_t>(bytes[at])} << 24) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8) | static_cast<uint8_t>(bytes[at + 3]);
}

inline int paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// False with `why` set for anything this reader does not take.
inline bool readPng(const std::string& file, Image& image, std::string& why) {
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    why = "not a PNG file";
    return false;
  }
  std::string compressed;
  uint32_t channels = 0;
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = bigEndian(file, at);
    std::string type = file.substr(at + 4, 4);
    if (at + 12 + length > file.size()) break;
    if (type == "IHDR") {
      image.width = bigEndian(file, at + 8);
      image.height = bigEndian(file, at + 12);
      uint8_t depth = static_cast<uint8_t>(file[at + 16]);
      uint8_t colour = static_cast<uint8_t>(file[at + 17]);
      uint8_t interlace = static_cast<uint8_t>(file[at + 20]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
        why = "a PNG form this reader does not take";
        return false;
      }
      channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed.append(file, at + 8, length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (channels == 0) {
    why = "no image header";
    return false;
  }
  size_t stride = static_cast<size_t>(image.width) * channels;
  std::vector<uint8_t> raw((stride + 1) * image.height);
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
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
      int a = i >= channels ? current[i - channels] : 0;
      int b = previous[i];
      int c = i >= channels ? previous[i - channels] : 0;
      int predicted = filter == 1   ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                      : filter == 4 ? paeth(a, b, c)
                                    : 0;
      current[i] = static_cast<uint8_t>(line[1 + i] + predicted);
    }
    for (uint32_t x = 0; x < image.width; ++x) {
      for (uint32_t k = 0; k < 3; ++k) image.rgb.push_back(current[x * channels + k]);
    }
    previous.swap(current);
  }
  return true;
}

}  // namespace irtl::viewer
