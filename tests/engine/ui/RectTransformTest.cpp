/*
 * Checks how anchors, pivot, anchored position and size delta turn into rectangles, first in the
 * parent's space and then on the canvas and the screen. Most cases hang a child under a 400 x 200
 * parent and compare its rect with numbers worked out by hand. Later tests change the parent or
 * write the object's transform directly, and expect the rect values and the transform to stay in
 * step.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

// Compares with a tolerance of 0.001 because the rects come out of float arithmetic.
void ExpectRect(const UIRect& actual, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
  EXPECT_NEAR(actual.size.x, size.x, 1e-3f);
  EXPECT_NEAR(actual.size.y, size.y, 1e-3f);
}

// A 400 x 200 parent with its pivot in the middle: its local rect runs from (-200, -100).
struct ParentFixture {
  // The order of these members matters: the scene takes the registry by reference, and the parent
  // objects are created in the scene, so each must be initialised after the one it uses.
  ObjectRegistry registry;
  Scene scene{registry};
  SceneObject& parent = scene.CreateObject("Parent");
  RectTransform& parentRect = parent.AddComponent<RectTransform>();
  ParentFixture() { parentRect.SetSizeDelta({400, 200}); }
  // Each call makes a further child under the same parent, so a test can lay out several side by
  // side.
  RectTransform& Child() { return scene.CreateObject("Child", &parent).AddComponent<RectTransform>(); }
};

struct RectCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  glm::vec2 expectedMin, expectedSize;
};

// In the first row the anchor point is (0, 0), so the pivot lands at (10, 20) and half of 100 x 50
// is taken off, giving (-40, -5). When stretched, the size delta is added to the anchor span: the
// top bar is 400 - 20 = 380 wide, and its top lies at 100 - 10 = 90, so it starts at y = 30.
TEST(RectTransformTest, RectInParentFollowsAnchorsAndPivot) {
  const RectCase cases[] = {
      {"point anchor at centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5}, {100, 50}},
      {"point anchor lower-left, pivot lower-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {-195, -95}, {50, 50}},
      {"point anchor lower-right, pivot lower-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}, {120, -100}, {80, 40}},
      // Stretched both ways: offsets (10, 20) and (-30, -40) from the parent's corners.
      {"full stretch with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {-190, -80}, {360, 140}},
      // A top bar: stretched across, 60 high, 10 below the top edge.
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60}, {-190, 30}, {380, 60}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps the anchors and sizes of one case out of the next.
    ParentFixture f;
    RectTransform& child = f.Child();
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(child.RectInParent(), c.expectedMin, c.expectedSize);
    // The offsets are the corners relative to the anchor points.
    const glm::vec2 anchorMinPoint = glm::vec2(-200, -100) + glm::vec2(400, 200) * c.anchorMin;
    const glm::vec2 anchorMaxPoint = glm::vec2(-200, -100) + glm::vec2(400, 200) * c.anchorMax;
    // One axis of each offset is checked: the left edge against the lower anchor point and the top
    // edge against the upper one.
    EXPECT_NEAR(child.OffsetMin().x, c.expectedMin.x - anchorMinPoint.x, 1e-3f);
    EXPECT_NEAR(child.OffsetMax().y, c.expectedMin.y + c.expectedSize.y - anchorMaxPoint.y, 1e-3f);
  }
}

TEST(RectTransformTest, OffsetSettersMoveOneCornerOnly) {
  ParentFixture f;
  RectTransform& child = f.Child();
  child.StretchToParent({10, 20}, {-30, -40});
  ExpectRect(child.RectInParent(), {-190, -80}, {360, 140});
  // The upper-right corner moves to (200, 100) while the lower-left stays at (-190, -80), so the
  // size grows to 390 x 180.
  child.SetOffsetMax({0, 0});
  ExpectRect(child.RectInParent(), {-190, -80}, {390, 180});
  child.SetOffsetMin({0, 0});
  ExpectRect(child.RectInParent(), {-200, -100}, {400, 200});
  // With full stretch the size delta is the size minus the parent's size, here zero on both axes.
  EXPECT_EQ(child.SizeDelta(), glm::vec2(0, 0));
}

TEST(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
  ParentFixture f;
  RectTransform& corner = f.Child();  // pinned to the upper-right corner
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({50, 30});
  corner.SetAnchoredPosition({0, 0});
  RectTransform& filler = f.Child();
  filler.StretchToParent();

  // The children are not touched after this. The parent's upper-right corner is now (300, 150), so
  // the pinned child starts at (300 - 50, 150 - 30).
  f.parentRect.SetSizeDelta({600, 300});
  ExpectRect(corner.RectInParent(), {250, 120}, {50, 30});
  ExpectRect(filler.RectInParent(), {-300, -150}, {600, 300});
  // The object's own transform moved with it, so world space agrees.
  EXPECT_NEAR(corner.Owner().Position().x, 300.0f, 1e-3f);
}

TEST(RectTransformTest, OutsideMovesOfTheObjectAreAdopted) {
  ParentFixture f;
  RectTransform& child = f.Child();
  child.SetAnchors({0, 0}, {0, 0});
  child.SetAnchoredPosition({10, 10});
  // A transform tween or SetParent writes the local position directly.
  child.Owner().SetLocalPosition({-150, -50, 7});
  // The anchor point is the parent's lower-left corner (-200, -100), so a local position of (-150,
  // -50) reads back as (50, 50).
  EXPECT_NEAR(child.AnchoredPosition().x, 50.0f, 1e-3f);
  EXPECT_NEAR(child.AnchoredPosition().y, 50.0f, 1e-3f);
  // Setting the size places the object again. If the outside move had not been adopted, it would
  // jump back to the old anchored position of (10, 10).
  child.SetSizeDelta({20, 20});
  EXPECT_EQ(child.Owner().LocalPosition(), glm::vec3(-150, -50, 7)) << "local z is left alone";
}

TEST(RectTransformTest, ScreenAndCanvasRectsUnderAScaledCanvas) {
  testing::UITestWorld world;
  world.ui.SetScreenSize(540, 960);  // half the 1080 x 1920 reference: scale 0.5
  SceneObject& level = world.ui.LevelNode(0);
  RectTransform& full = world.scene.CreateObject("Full", &level).AddComponent<RectTransform>();
  full.StretchToParent();
  RectTransform& box = world.scene.CreateObject("Box", &level).AddComponent<RectTransform>();
  box.SetSizeDelta({200, 100});
  box.SetAnchoredPosition({100, 0});

  ExpectRect(full.ScreenRect(), {0, 0}, {540, 960});
  // The box centre is (640, 960) in canvas units and (320, 480) on the screen. The size halves as
  // well, while the canvas rect below keeps the unscaled 200 x 100.
  ExpectRect(box.ScreenRect(), {270 - 50 + 50, 480 - 25}, {100, 50});
  ExpectRect(box.CanvasRect(), {540 - 100 + 100, 960 - 50}, {200, 100});

  // Scale and rotation of the chain apply to world rects and hit tests, not to layout.
  box.Owner().SetLocalEulerAngles({0, 0, 90});
  // After a quarter turn the 100 x 50 screen rect becomes 50 x 100 around the same centre. A point
  // 45 above the centre is therefore inside, and one 45 to the right is outside; without the turn
  // it would be the other way round.
  ExpectRect(box.ScreenRect(), {320 - 25, 480 - 50}, {50, 100});
  EXPECT_TRUE(box.ContainsWorldPoint({320, 480 + 45}));
  EXPECT_FALSE(box.ContainsWorldPoint({320 + 45, 480}));
  ExpectRect(box.RectInParent(), {0, -50}, {200, 100});
}

}  // namespace
}  // namespace orbix
