// The pixels of a screen's picture as drawScreen draws it (libansilove's PNG, read back), each
// the number of its PC colour: what an animation of the screen is made of, a frame at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/ansilove_library.h"
#include "picture/png.h"
#include "picture/png_pixels.h"
#include "screen/screen.h"

namespace irtl::picture {

struct ScreenPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // row by row, 0 to 15 each
};

// The picture of `shown` (its pictureRows) as drawScreen draws it. kFailed also when the picture
// cannot be read back, or holds a colour that is none of the 16.
Drawn drawPixels(const AnsiloveLibrary& library, Uncompress uncompress, const screen::Screen& shown,
                 const DrawingOptions& options, ScreenPixels& out);

}  // namespace irtl::picture
