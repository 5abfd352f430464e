/*
 * Follows a cube skin preview from the pool and back again. Create hands it out hidden, Init gives
 * it the skin's texture, layer, scale and place at the gift anchor, and SelfRotation starts or
 * pauses its turn. The pool's in-use count shows that Recycle returns it.
 */
#include "core/entities/CubeSkinShowGroup.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/app/CameraUtil.h"
#include "core/board/LevelApp.h"
#include "core/entities/MeshRenderer.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/entities/ObjectPoolName.h"
#include "core/model/CullingMaskLayer.h"
#include "engine/scene/SceneObject.h"
#include "progression/economy/ThemeManager.h"

namespace orbix {
namespace {

// Turns +z by the object's rotation and measures it in the xz plane: 0 when unturned, 90 when it
// points along +x, within -180 to 180.
float YawDegrees(const SceneObject& object) {
  const glm::vec3 forward = object.LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST(CubeSkinShowGroupTest, ShowsTheSkinAtTheGiftAnchorAndTurnsUntilRecycled) {
  testing::LevelApp app;
  app.Start();
  CubeSkinShowGroup* show = CubeSkinShowGroup::Create();
  ASSERT_NE(show, nullptr);
  EXPECT_FALSE(show->Owner().ActiveSelf()) << "taken hidden";
  show->Init(3);
  SceneObject& object = show->Owner();
  EXPECT_EQ(show->PreviewMaterial()->mainTexture, ThemeManager::Instance().GetCubeSkinTexture2D(3));
  EXPECT_EQ(object.GetComponent<MeshRenderer>()->sharedMaterial, show->PreviewMaterial());
  EXPECT_EQ(object.Layer(), CullingMaskLayer::TopMdlLayer);
  EXPECT_FLOAT_EQ(object.LocalScale().x, CubeSkinShowGroup::kScale);
  SceneObject* anchor = CameraUtil::Instance().GiftBoxAnchor();
  ASSERT_NE(anchor, nullptr);
  EXPECT_NEAR(glm::distance(object.Position(), anchor->Position()), 0.0f, 1e-3f);

  object.SetActive(true);
  show->SelfRotation(true);
  app.env.Run(1.25f);  // a quarter of the 5 s turn
  // 1.25 / 5 of 360 degrees is 90; the absolute value accepts either direction of turn.
  EXPECT_NEAR(std::abs(YawDegrees(object)), 90.0f, 3.0f);
  show->SelfRotation(false);
  const float paused = YawDegrees(object);
  app.env.Run(1.0f);
  EXPECT_NEAR(YawDegrees(object), paused, 0.01f) << "paused where it was";

  EXPECT_EQ(ObjectPoolManager::Instance().Counters(ObjectPoolName::CUBE_SKIN_SHOW).inUse, 1);
  show->Recycle();
  EXPECT_EQ(ObjectPoolManager::Instance().Counters(ObjectPoolName::CUBE_SKIN_SHOW).inUse, 0);
}

}  // namespace
}  // namespace orbix
