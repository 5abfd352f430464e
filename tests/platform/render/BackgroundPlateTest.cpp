#include "platform/desktop/render/BackgroundPlate.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

// Columns of the given reds, every row alike.
RgbaImage Columns(std::initializer_list<uint8_t> reds, int height) {
  RgbaImage image(int(reds.size()), height);
  int x = 0;
  for (uint8_t red : reds) {
    for (int y = 0; y < height; ++y) image.SetPixel(x, y, {red, 7, 9, 128});
    ++x;
  }
  return image;
}

TEST(BackgroundPlateTest, ArtAtTheViewportSizeIsCopiedPixelForPixelAndOpaque) {
  RgbaImage picture(3, 2, {1, 2, 3, 40});
  picture.SetPixel(2, 1, {250, 251, 252, 0});
  const RgbaImage plate = BackgroundPlate::Cover(picture, {3, 2});
  ASSERT_EQ(plate.Width(), 3);
  ASSERT_EQ(plate.Height(), 2);
  EXPECT_EQ(plate.Pixel(0, 0), glm::u8vec4(1, 2, 3, 255));
  EXPECT_EQ(plate.Pixel(2, 1), glm::u8vec4(250, 251, 252, 255));
}

TEST(BackgroundPlateTest, CoverKeepsTheProportionsAndCutsTheOverflowEvenly) {
  // Twice as wide as the viewport's shape: the outer quarters are cut, the middle two
  // columns fill it, each on its own pixel.
  const RgbaImage wide = BackgroundPlate::Cover(Columns({10, 60, 120, 200}, 2), {2, 2});
  ASSERT_EQ(wide.Width(), 2);
  EXPECT_EQ(wide.Pixel(0, 0), glm::u8vec4(60, 7, 9, 255));
  EXPECT_EQ(wide.Pixel(1, 1), glm::u8vec4(120, 7, 9, 255));

  // A tall viewport over a square picture: the middle column, magnified, left to right.
  const RgbaImage tall = BackgroundPlate::Cover(Columns({0, 100, 200}, 3), {3, 9});
  ASSERT_EQ(tall.Height(), 9);
  EXPECT_LT(tall.Pixel(0, 4).r, tall.Pixel(1, 4).r);
  EXPECT_LT(tall.Pixel(1, 4).r, tall.Pixel(2, 4).r);
  EXPECT_GT(tall.Pixel(0, 4).r, 0);    // the outer columns are cut away
  EXPECT_LT(tall.Pixel(2, 4).r, 200);
  EXPECT_EQ(tall.Pixel(1, 0), tall.Pixel(1, 8));
}

TEST(BackgroundPlateTest, ShrunkArtIsFilteredNotPointSampled) {
  // A one-pixel stripe pattern at a quarter of its size: every plate pixel is the blend,
  // where sampling single texels would give pure black or white.
  RgbaImage stripes(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) stripes.SetPixel(x, y, x % 2 ? glm::u8vec4(255) : glm::u8vec4(0, 0, 0, 255));
  const RgbaImage plate = BackgroundPlate::Cover(stripes, {4, 4});
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(plate.Pixel(x, 2).r, 128, 2) << x;
}

TEST(BackgroundPlateTest, GradientRunsFromTheTopColourDownAndDarkensTheCorners) {
  const glm::vec3 top(1.0f, 0.0f, 0.0f), bottom(0.0f, 0.0f, 1.0f);
  const RgbaImage plate = BackgroundPlate::Gradient({20, 40}, top, bottom);
  ASSERT_EQ(plate.Width(), 20);
  ASSERT_EQ(plate.Height(), 40);
  EXPECT_GT(plate.Pixel(10, 0).r, 230);
  EXPECT_LT(plate.Pixel(10, 0).b, 10);
  EXPECT_GT(plate.Pixel(10, 39).b, 230);
  EXPECT_EQ(plate.Pixel(10, 39).a, 255);
  EXPECT_LT(plate.Pixel(0, 0).r, plate.Pixel(10, 0).r);  // vignette
  EXPECT_EQ(plate.Pixel(0, 20), plate.Pixel(19, 20));     // symmetric left to right
  EXPECT_TRUE(BackgroundPlate::Gradient({0, 5}).Empty());
  EXPECT_TRUE(BackgroundPlate::Cover(RgbaImage(), {4, 4}).Empty());
}

}  // namespace
}  // namespace orbix
