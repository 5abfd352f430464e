#include "core/app/CameraUtil.h"

#include <cmath>

#include <glm/glm.hpp>

#include "core/app/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

SceneObject* CameraUtil::MainCamre() const {
  return GameManager::Exists() ? GameManager::Instance().MainCamera() : nullptr;
}

glm::vec3 CameraUtil::WorldPosToViewportPoint(glm::vec3 worldPos) const {
  const SceneObject* camera = MainCamre();
  if (!camera) return {0.5f, 0.5f, 0.0f};
  const glm::vec3 v = worldPos - camera->Position();
  const float depth = glm::dot(v, camera->Forward());
  if (depth <= 0.0f) return {0.5f, 0.5f, depth};
  const ScreenInfo& screen = Engine::Get().Screen();
  const float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
  const float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * depth;
  const float x = glm::dot(v, camera->Right()) / (halfHeight * aspect);
  const float y = glm::dot(v, camera->Up()) / halfHeight;
  return {0.5f + 0.5f * x, 0.5f + 0.5f * y, depth};
}

glm::vec3 CameraUtil::WorldPosToUIScreenWorldPos(glm::vec3 worldPos) const {
  const glm::vec3 viewport = WorldPosToViewportPoint(worldPos);
  const ScreenInfo& screen = Engine::Get().Screen();
  return {viewport.x * float(screen.width), viewport.y * float(screen.height), 0.0f};
}

}  // namespace orbix
