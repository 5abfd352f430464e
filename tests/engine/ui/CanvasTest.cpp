/*
 * Checks that an image takes its native size from the lookup function installed on the canvas, and
 * that a sprite unknown to the lookup leaves the image as it was.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

TEST(CanvasTest, ImagesTakeTheirNativeSizeFromTheCanvasLookup) {
  orbix::testing::UITestWorld world;
  world.ui.GetCanvas().SetSpriteSizeLookup([](std::string_view sprite) -> std::optional<glm::vec2> {
    if (sprite == "icon_coin") return glm::vec2(64, 48);
    return std::nullopt;
  });
  Image& image = UIControls::CreateImage(world.ui.LevelNode(0), "ImgContent", "icon_coin", {10, 10});
  RectTransform& rect = *image.Owner().GetComponent<RectTransform>();
  // Start from stretched anchors, under which the size depends on the parent. SetNativeSize has to
  // bring the anchors together for 64 x 48 to hold.
  rect.StretchToParent();
  ASSERT_TRUE(image.SetNativeSize());
  EXPECT_EQ(rect.Rect().size, glm::vec2(64, 48));
  EXPECT_EQ(rect.AnchorMax(), rect.AnchorMin()) << "a stretched image stops stretching";

  image.SetSprite("missing");
  EXPECT_FALSE(image.SetNativeSize());
  // The failed lookup keeps the size of the previous sprite.
  EXPECT_EQ(rect.Rect().size, glm::vec2(64, 48));
}

}  // namespace
}  // namespace orbix
