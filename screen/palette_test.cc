// The nearest of the 16 PC colours, worked out by hand from the VGA palette.
#include "screen/palette.h"

#include <gtest/gtest.h>

namespace irtl::screen {
namespace {

TEST(NearestPcColour, TakesTheColourOfTheLeastSquaredDistance) {
  struct Case {
    uint8_t red, green, blue;
    uint8_t pc;
    bool exact;
  };
  const Case cases[] = {
      {255, 255, 85, 14, true},  // yellow itself
      {170, 85, 0, 6, true},     // brown, not dark yellow
      // Pure red: 85^2 = 7225 from red (AA0000), twice that from lightred (FF5555).
      {255, 0, 0, 4, false},
      // 0,0,85 is 7225 from black and from blue: the lower number wins.
      {0, 0, 85, 0, false},
      // 0,0,86: 7396 from black, 7056 from blue.
      {0, 0, 86, 1, false},
      // 200,150,120: 30^2 + 20^2 + 50^2 = 3800 from gray (AAAAAA), 55^2 + 65^2 + 35^2 = 8475
      // from lightred (FF5555), the next nearest.
      {200, 150, 120, 7, false},
  };
  for (const Case& c : cases) {
    NearestColour nearest = nearestPcColour(c.red, c.green, c.blue);
    EXPECT_EQ(nearest.pc, c.pc) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    EXPECT_EQ(nearest.exact, c.exact) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
  }
}

}  // namespace
}  // namespace irtl::screen
