/*
 * Checks how the canvas scale follows from the screen size, a reference resolution of 1080 x 1920
 * and a match value between width and height. Each case sets up a fresh UI world, then compares
 * the scale factor and the rectangle of level 0, both in canvas units and in screen pixels.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

// Screen size and match value go in; the scale and the canvas size, which is screen divided by
// scale, are expected back.
struct ScalerCase {
  glm::vec2 screen;
  float match;
  float scale;
  glm::vec2 canvas;
};

TEST(CanvasScalerTest, MatchWidthOrHeightAgainstTheReferenceResolution) {
  // On height, 2400 / 1920 = 1.25, so the width becomes 1080 / 1.25 = 864. A match of 0.5
  // multiplies the roots of both ratios: sqrt(1 * 1.25) = 1.118034, not the average 1.125.
  const ScalerCase cases[] = {
      {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},  // long phone, matched on width
      {{1080, 2400}, 1.0f, 1.25f, {864, 1920}},  // same screen matched on height
      {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
      {{1080, 1920}, 1.0f, 1.0f, {1080, 1920}},
      {{540, 960}, 1.0f, 0.5f, {1080, 1920}},
      {{1080, 2400}, 0.5f, 1.118034f, {965.98f, 2146.63f}},  // geometric blend
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    orbix::testing::UITestWorld world;
    world.ui.SetReferenceResolution(1080, 1920, c.match);
    world.ui.SetScreenSize(int(c.screen.x), int(c.screen.y));
    EXPECT_NEAR(world.ui.ScaleFactor(), c.scale, 1e-4f);
    // A level fills the canvas, and the canvas fills the screen.
    const RectTransform& level = *world.ui.LevelNode(0).GetComponent<RectTransform>();
    EXPECT_NEAR(level.Rect().size.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(level.Rect().size.y, c.canvas.y, 0.01f);
    EXPECT_NEAR(level.ScreenRect().size.x, c.screen.x, 0.01f);
    EXPECT_NEAR(level.ScreenRect().min.y, 0.0f, 0.01f);
  }
}

}  // namespace
}  // namespace orbix
