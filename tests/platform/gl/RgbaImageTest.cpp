#include "platform/desktop/gl/RgbaImage.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(RgbaImageTest, PngRoundTripKeepsEveryPixel) {
  RgbaImage image(3, 2, {10, 20, 30, 255});
  image.SetPixel(0, 0, {255, 0, 0, 255});
  image.SetPixel(2, 1, {0, 0, 255, 128});
  const std::vector<uint8_t> png = image.EncodePng();
  ASSERT_FALSE(png.empty());
  std::optional<RgbaImage> back = RgbaImage::Decode(png);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 3);
  ASSERT_EQ(back->Height(), 2);
  EXPECT_EQ(back->Pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(back->Pixel(2, 1), glm::u8vec4(0, 0, 255, 128));
  EXPECT_EQ(back->Pixel(1, 0), glm::u8vec4(10, 20, 30, 255));
}

TEST(RgbaImageTest, GarbageDoesNotDecode) {
  const std::vector<uint8_t> junk{0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(RgbaImage::Decode(junk));
  EXPECT_FALSE(RgbaImage::Decode({}));
}

TEST(RgbaImageTest, RoundedRectIsOpaqueInsideAndClearInTheCorners) {
  const RgbaImage r = RgbaImage::RoundedRect(32, 16, 6.0f);
  EXPECT_EQ(r.Pixel(16, 8).a, 255);   // centre
  EXPECT_EQ(r.Pixel(16, 0).a, 255);   // straight top edge is full
  EXPECT_EQ(r.Pixel(0, 0).a, 0);      // corner cut away
  EXPECT_EQ(r.Pixel(31, 15).a, 0);
  EXPECT_EQ(r.Pixel(16, 8).r, 255);   // white, so a tint gives the exact colour
  // The corner arc is antialiased: some pixel on the diagonal is partly covered.
  bool soft = false;
  for (int i = 0; i < 6; ++i) soft |= r.Pixel(i, i).a > 0 && r.Pixel(i, i).a < 255;
  EXPECT_TRUE(soft);
}

TEST(RgbaImageTest, FlipRowsSwapsTopAndBottom) {
  RgbaImage image(1, 3);
  image.SetPixel(0, 0, {1, 0, 0, 0});
  image.SetPixel(0, 1, {2, 0, 0, 0});
  image.SetPixel(0, 2, {3, 0, 0, 0});
  image.FlipRows();
  EXPECT_EQ(image.Pixel(0, 0).r, 3);
  EXPECT_EQ(image.Pixel(0, 1).r, 2);
  EXPECT_EQ(image.Pixel(0, 2).r, 1);
}

}  // namespace
}  // namespace orbix
