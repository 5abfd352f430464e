#include "core/app/BackAreaView.h"

#include "core/app/GameManager.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneObject.h"

namespace orbix {

void BackAreaView::OnBeginDrag(glm::vec2 screenPos) { _startPosition = screenPos; }

void BackAreaView::OnDrag(glm::vec2 screenPos, glm::vec2 /*delta*/) {
  if (!GameManager::Exists() || smooth == 0.0f) return;
  GameManager& manager = GameManager::Instance();
  if (!manager.CanRotateWorld()) return;
  SceneObject* center = manager.CubeCenter();
  if (!center) return;
  const glm::vec2 moved = screenPos - _startPosition;
  // World-space turn: the new rotation goes in front of the current one. The goal turns
  // with it, or the manager's easing would pull the block back.
  const glm::quat turn = QuatFromEuler(glm::vec3(moved.y / smooth, -moved.x / smooth, 0.0f));
  center->SetRotation(turn * center->Rotation());
  manager.SetRotGoal(turn * manager.RotGoal());
  _startPosition = screenPos;
}

void BackAreaView::OnEndDrag(glm::vec2 /*screenPos*/) { _startPosition = glm::vec2(0.0f); }

}  // namespace orbix
