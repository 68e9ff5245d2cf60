// Colour swatches: each colour word of a colour phrase shows its PC palette colour, and a colour
// chosen in the editor comes back as the word of the nearest of the 16.
#include <gtest/gtest.h>

#include <string>

#include "lsp/test_editor_for_test.h"

namespace irtl::lsp {
namespace {

using test::range;

Json colour(double red, double green, double blue) {
  return {{"red", red}, {"green", green}, {"blue", blue}, {"alpha", 1.0}};
}

// The VGA values: 0x55 is a third of 0xFF, 0xAA two thirds.
constexpr double kThird = 85.0 / 255.0;
constexpr double kTwoThirds = 170.0 / 255.0;

TEST(ColourSwatches, ShowTheColourEachColourWordSets) {
  test::TestEditor editor;
  // white 1-6, lightblue 10-19; red 21-24 of [red 200], whose number gives the attribute;
  // [yelow] is a label; [on red] is copied as text; [cls brown] too.
  editor.open("untitled:a", "[white on lightblue][red 200][yelow][on red]\n[Brown][cls brown]");
  Reply reply = documentColours(editor.server, {{"textDocument", {{"uri", "untitled:a"}}}});
  ASSERT_EQ(reply.error, 0) << reply.message;
  Json expected = {{{"range", range(0, 1, 6)}, {"color", colour(1, 1, 1)}},
                   {{"range", range(0, 10, 19)}, {"color", colour(kThird, kThird, 1)}},
                   {{"range", range(0, 21, 24)}, {"color", colour(kTwoThirds, 0, 0)}},
                   {{"range", range(1, 1, 6)}, {"color", colour(kTwoThirds, kThird, 0)}}};
  EXPECT_EQ(reply.result, expected);
}

struct Chosen {
  double red, green, blue;
  const char* word;
};

TEST(ColourSwatches, OfferTheNearestOfTheSixteenForAChosenColour) {
  test::TestEditor editor;
  editor.open("untitled:a", "[yellow]");
  const Chosen chosen[] = {
      {1, 1, kThird, "yellow"},          // yellow itself: 255, 255, 85
      {0.9, 0.9, 0.3, "yellow"},         // 230, 230, 77: 1314 from yellow
      {kTwoThirds, kThird, 0, "brown"},  // brown itself
      {1, 0, 0, "red"},                  // 7225 from red, 14450 from lightred
      {0, 0, kThird, "black"},           // 7225 from black and from blue: the lower number
      {0.2, 0.2, 0.2, "darkgray"},       // 51, 51, 51: 3468 from darkgray, 7803 from black
      {2.0, -1.0, 2.0, "lightmagenta"},  // held to 0 to 1: 255, 0, 255
  };
  for (const Chosen& c : chosen) {
    Json params = {{"textDocument", {{"uri", "untitled:a"}}},
                   {"color", colour(c.red, c.green, c.blue)},
                   {"range", range(0, 1, 7)}};
    Reply reply = colourPresentations(editor.server, params);
    ASSERT_EQ(reply.error, 0) << reply.message;
    Json expected = {
        {{"label", c.word}, {"textEdit", {{"range", range(0, 1, 7)}, {"newText", c.word}}}}};
    EXPECT_EQ(reply.result, expected) << c.red << " " << c.green << " " << c.blue;
  }
  Json noColour = {{"textDocument", {{"uri", "untitled:a"}}}, {"range", range(0, 1, 7)}};
  EXPECT_EQ(colourPresentations(editor.server, noColour).error, kInvalidParams);
}

}  // namespace
}  // namespace irtl::lsp
