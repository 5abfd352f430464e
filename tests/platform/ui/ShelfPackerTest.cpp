/*
 * Checks how rectangles are packed into a fixed area in rows, and how the UI atlas pads a picture
 * and computes its texture coordinates. The packer tests look only at the returned positions,
 * where an empty optional means the rectangle found no room.
 */
#include "platform/desktop/ui/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/ui/UIAtlas.h"

namespace orbix {
namespace {

struct Placed {
  glm::ivec2 at, size;
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const Placed& a, const Placed& b) {
  return a.at.x < b.at.x + b.size.x && b.at.x < a.at.x + a.size.x && a.at.y < b.at.y + b.size.y && b.at.y < a.at.y + a.size.y;
}

TEST(ShelfPackerTest, PlacesWithoutOverlapInsideTheAreaUntilFull) {
  ShelfPacker packer(256, 256);
  std::vector<Placed> placed;
  const glm::ivec2 sizes[] = {{100, 40}, {60, 40}, {90, 38}, {30, 100}, {200, 20}, {50, 50}, {120, 64}};
  // All 20 rectangles would need 73320 pixels and the area has 65536, so an Insert must fail
  // before the loop ends.
  for (int round = 0; round < 20; ++round) {
    const glm::ivec2 size = sizes[round % 7];
    std::optional<glm::ivec2> at = packer.Insert(size);
    if (!at) break;
    EXPECT_GE(at->x, 0);
    EXPECT_GE(at->y, 0);
    EXPECT_LE(at->x + size.x, 256);
    EXPECT_LE(at->y + size.y, 256);
    for (const Placed& other : placed) EXPECT_FALSE(Overlap(other, {*at, size})) << "round " << round;
    placed.push_back({*at, size});
  }
  EXPECT_GE(placed.size(), 8u) << "the area holds well over half of what was offered";
  EXPECT_LT(placed.size(), 20u) << "and then it is full";
  EXPECT_FALSE(packer.Insert({257, 1}));
  packer.Reset();
  EXPECT_EQ(packer.Insert({256, 256}), glm::ivec2(0, 0));
}

TEST(ShelfPackerTest, ShortRectsShareARowTallOnesDoNotWasteIt) {
  ShelfPacker packer(100, 100);
  EXPECT_EQ(packer.Insert({40, 30}), glm::ivec2(0, 0));
  EXPECT_EQ(packer.Insert({40, 28}), glm::ivec2(40, 0));  // nearly as tall: same row
  // The first row still has 20 px of width left, so it is the height that sends this one to y =
  // 30.
  EXPECT_EQ(packer.Insert({10, 5}), glm::ivec2(0, 30));   // far shorter: a row of its own
  EXPECT_EQ(packer.Used(), 40 * 30 + 40 * 28 + 10 * 5);
}

TEST(UIAtlasTest, PaddingRepeatsTheEdgeAndSlotsAddressTheInnerPixels) {
  RgbaImage image(2, 1);
  image.SetPixel(0, 0, {255, 0, 0, 255});
  image.SetPixel(1, 0, {0, 0, 255, 255});
  // Two pixels on each side turn 2 x 1 into 6 x 5, and source pixel (x, y) moves to (x + 2, y +
  // 2). The blue pixel (1, 0) is therefore found at (3, 2).
  const RgbaImage padded = UIAtlas::Pad(image, 2);
  ASSERT_EQ(padded.Width(), 6);
  ASSERT_EQ(padded.Height(), 5);
  EXPECT_EQ(padded.Pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(padded.Pixel(5, 4), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(padded.Pixel(3, 2), glm::u8vec4(0, 0, 255, 255));
  // A 16 x 8 picture at (32, 64) in a 128 layer: lower-left at t = (64 + 8) / 128.
  EXPECT_EQ(UIAtlas::UvRect({32, 64}, {16, 8}, 128), glm::vec4(0.25f, 0.5625f, 0.125f, -0.0625f));
}

}  // namespace
}  // namespace orbix
