/*
 * Checks RenderCamera's world-to-viewport mapping for a perspective and an orthographic camera.
 * Each test builds a camera from a position and three axes, projects points whose place on screen
 * can be worked out by hand, and compares the result. Viewport x and y run from 0 at the left and
 * bottom to 1 at the right and top, while z is the distance along the forward axis.
 */
#include "platform/desktop/render/RenderCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/app/GameManager.h"
#include "engine/scene/Euler.h"

namespace orbix {
namespace {

TEST(RenderCameraTest, GameCameraPoseMapsWorldPointsLikeTheGameExpects) {
  // The game's base camera: behind the board on -x, looking along +x, tilted 30 degrees down.
  const glm::quat q = QuatFromEuler(GameManager::CameraInitEuler);
  const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0), forward = q * glm::vec3(0, 0, 1);
  const RenderCamera camera =
      RenderCamera::Perspective(GameManager::CameraInitPosition, right, up, forward, 60.0f, 0.5f);
  const float depth = 10.0f;
  const glm::vec3 ahead = GameManager::CameraInitPosition + forward * depth;
  // Half of the 60 degree vertical field: 10 * tan(30) is about 5.77. With aspect 0.5 the half
  // width is about 2.89.
  const float halfHeight = depth * std::tan(glm::radians(30.0f));
  struct Case {
    glm::vec3 world;
    glm::vec3 viewport;
  };
  const Case cases[] = {
      {ahead, {0.5f, 0.5f, depth}},
      {ahead + up * halfHeight, {0.5f, 1.0f, depth}},                // top edge of the field of view
      {ahead - right * halfHeight * 0.5f, {0.0f, 0.5f, depth}},      // left edge (aspect 0.5)
      {ahead + glm::vec3(0, 0, -1) * 0.5f * halfHeight, {1.0f, 0.5f, depth}},  // world -z is screen right
  };
  for (const Case& c : cases) {
    const glm::vec3 v = camera.WorldToViewport(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
  }
}

TEST(RenderCameraTest, OrthographicShowsHalfHeightUnitsAboveTheCentre) {
  const RenderCamera camera = RenderCamera::Orthographic({0, 0, -20}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5.0f, 2.0f);
  EXPECT_NEAR(camera.WorldToViewport({0, 5, 0}).y, 1.0f, 1e-5f);
  // The half width is 5 * 2 = 10, so x = -10 is the left edge.
  EXPECT_NEAR(camera.WorldToViewport({-10, 0, 3}).x, 0.0f, 1e-5f);
  EXPECT_NEAR(camera.WorldToViewport({0, 0, 3}).z, 23.0f, 1e-5f);
}

}  // namespace
}  // namespace orbix
