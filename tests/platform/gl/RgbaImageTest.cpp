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

TEST(RgbaImageTest, SampleFiltersLikeGlLinearWithClampToEdge) {
  RgbaImage image(2, 1);
  image.SetPixel(0, 0, {0, 0, 0, 0});
  image.SetPixel(1, 0, {200, 100, 40, 255});
  struct Case {
    glm::vec2 at;
    float red;
  } cases[] = {
      {{0.5f, 0.5f}, 0.0f},     // a pixel centre is that pixel
      {{1.5f, 0.5f}, 200.0f},
      {{1.0f, 0.5f}, 100.0f},   // half way between the two centres
      {{1.25f, 0.5f}, 150.0f},
      {{-3.0f, 0.5f}, 0.0f},    // clamped at both edges
      {{9.0f, -4.0f}, 200.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(image.Sample(c.at).r, c.red) << c.at.x << "," << c.at.y;
}

TEST(RgbaImageTest, HalfSizeIsTheNextMipmapLevel) {
  struct Case {
    int w, h, halfW, halfH;
  } sizes[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 4, 1, 2}, {1, 1, 1, 1}, {256, 1, 128, 1}};
  for (const Case& c : sizes) {
    const RgbaImage half = RgbaImage(c.w, c.h, {9, 9, 9, 9}).HalfSize();
    EXPECT_EQ(half.Width(), c.halfW) << c.w << "x" << c.h;
    EXPECT_EQ(half.Height(), c.halfH) << c.w << "x" << c.h;
    EXPECT_EQ(half.Pixel(0, 0), glm::u8vec4(9)) << "a flat image stays flat";
  }
  // Even sizes average each 2 x 2 block, rounded.
  RgbaImage image(4, 2);
  const uint8_t reds[2][4] = {{0, 10, 100, 101}, {20, 31, 100, 102}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) image.SetPixel(x, y, {reds[y][x], 0, 0, 255});
  const RgbaImage half = image.HalfSize();
  EXPECT_EQ(half.Pixel(0, 0).r, 15);   // (0 + 10 + 20 + 31) / 4 = 15.25
  EXPECT_EQ(half.Pixel(1, 0).r, 101);  // 100.75
  EXPECT_EQ(half.Pixel(1, 0).a, 255);
  EXPECT_TRUE(RgbaImage().HalfSize().Empty());
}

}  // namespace
}  // namespace orbix
