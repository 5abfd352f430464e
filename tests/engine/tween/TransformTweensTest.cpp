/*
 * Checks the tween helpers that act on scene objects, from the helper call through TweenManager to
 * the object's transform. The fixture shares one registry between the scene and the tween manager,
 * which is how destroying an object can end its tweens. Movement is linear, so positions follow
 * directly from elapsed time.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectRegistry.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace orbix {
namespace {

class TransformTweensTest : public ::testing::Test {
 protected:
  // Advances in slices of dt, so a time that is no multiple of dt overshoots: 0.3 runs two steps
  // of 0.25. The small epsilon keeps rounding in t from adding an extra step at the end.
  void Run(float seconds, float dt = 0.25f) {
    for (float t = 0.0f; t + 1e-6f < seconds; t += dt) tweens.Update(dt, dt);
  }
  ObjectRegistry registry;
  // Must come after registry, which both the scene and the tween manager take in their
  // initialisers.
  Scene scene{registry};
  TweenManager tweens{registry};
};

TEST_F(TransformTweensTest, TweensOfADestroyedObjectDieWithIt) {
  SceneObject& cube = scene.CreateObject("cube");
  TweenHandle move = DOLocalMove(tweens, cube, {2.0f, 4.0f, 6.0f}, 1.0f).SetEase(Ease::Linear);
  TweenHandle scale = DOScale(tweens, cube, 3.0f, 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(glm::length(cube.LocalPosition() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(cube.LocalScale().x, 2.0f, 1e-5f);
  EXPECT_TRUE(tweens.IsTweening(cube.Id()));
  scene.Destroy(cube);
  // The object is destroyed but not yet flushed. This update has to drop both tweens before
  // FlushDestroyed below.
  Run(0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  scene.FlushDestroyed();
  Run(1.0f);  // nothing left that could touch the freed object
}

TEST_F(TransformTweensTest, FlyInTurnsBeyondAFullCircleFromTheGivenAngles) {
  SceneObject& cube = scene.CreateObject("cube");
  DOLocalRotate(tweens, cube, {0.0f, 0.0f, 0.0f}, 1.0f, RotateMode::FastBeyond360)
      .From(glm::vec3(0.0f, 0.0f, 540.0f))
      .SetEase(Ease::Linear);
  DOLocalMoveY(tweens, cube, 5.0f, 1.0f).SetEase(Ease::Linear);
  // The absolute value of the dot product is compared because q and -q are the same rotation.
  Run(0.25f);
  // 540 -> 0 over 1 s: at a quarter the angle is 405, which is 45 degrees about z.
  EXPECT_NEAR(std::abs(glm::dot(cube.LocalRotation(), QuatFromEuler({0.0f, 0.0f, 45.0f}))), 1.0f, 1e-5f);
  EXPECT_NEAR(cube.LocalPosition().y, 1.25f, 1e-5f);
  EXPECT_NEAR(cube.LocalPosition().x, 0.0f, 1e-6f);
}

TEST_F(TransformTweensTest, PathWithOrientationFacesItsWayInWorldSpace) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
  SceneObject& rocket = scene.CreateObject("rocket", &parent);
  // World-space points. The rocket starts at world (10, 0, 0) through its parent, so the path is
  // 10 long and its middle is (10, 0, 5). Read as local points, they would end up at x = 20.
  const glm::vec3 points[] = {{10.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 10.0f}};
  TweenHandle h =
      DOPath(tweens, rocket, points, 1.0f, PathType::Linear, 10, /*orientToPath=*/true).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(glm::length(rocket.Position() - glm::vec3(10.0f, 0.0f, 5.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(rocket.Forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(glm::length(rocket.Position() - points[1]), 0.0f, 1e-4f);
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace orbix
