// World-to-screen projection through the game camera at its base place (looking along +x,
// tilted down).
#include "core/app/CameraUtil.h"

#include <gtest/gtest.h>

#include "core/app/GameManager.h"
#include "engine/scene/SceneObject.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(CameraUtilTest, PointsLandOnScreenWhereTheCameraSeesThem) {
  testing::TestEngine env;
  SceneObject& camera = *GameManager::Instance().MainCamera();
  CameraUtil& util = CameraUtil::Instance();
  const ScreenInfo& screen = env.Get().Screen();
  const glm::vec3 ahead = camera.Position() + camera.Forward() * 10.0f;

  const glm::vec3 centre = util.WorldPosToUIScreenWorldPos(ahead);
  EXPECT_NEAR(centre.x, screen.width * 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, screen.height * 0.5f, 0.01f);
  EXPECT_EQ(centre.z, 0.0f);

  // Half the vertical field of view up from the centre line reaches the top edge.
  const float halfHeight = std::tan(glm::radians(CameraUtil::FieldOfView * 0.5f)) * 10.0f;
  EXPECT_NEAR(util.WorldPosToUIScreenWorldPos(ahead + camera.Up() * halfHeight).y, float(screen.height), 0.5f);
  const glm::vec3 right = util.WorldPosToUIScreenWorldPos(ahead + camera.Right());
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 0.01f);
  EXPECT_GT(util.WorldPosToUIScreenWorldPos(ahead + glm::vec3(0, 1, 0)).y, centre.y) << "world up is screen up";

  EXPECT_LE(util.WorldPosToViewportPoint(camera.Position() - camera.Forward()).z, 0.0f) << "behind the camera";
}

}  // namespace
}  // namespace orbix
