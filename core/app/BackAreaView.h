#pragma once
// BackAreaView: a drag area on the UI that turns the block directly while the finger moves
// over it: each drag step turns CubeCenter in world space by (dy / smooth, -dx / smooth, 0)
// degrees of the pointer's movement since the last step (incremental, unlike the touch drag
// of GameManager, which measures from where the touch began). Only while the block may turn
// (GameManager::CanRotateWorld); the manager's rotation goal turns along, so its easing does
// not undo the turn. Needs a raycast target on its node to receive drags.
// Main thread only.

#include <glm/vec2.hpp>

#include "engine/input/UIDragHandler.h"

namespace orbix {

class BackAreaView : public UIDragHandler {
 public:
  // Pixels of pointer movement per degree of turn; set on the component.
  float smooth = 10.0f;

  void OnBeginDrag(glm::vec2 screenPos) override;
  void OnDrag(glm::vec2 screenPos, glm::vec2 delta) override;
  void OnEndDrag(glm::vec2 screenPos) override;

 private:
  glm::vec2 _startPosition{0.0f};
};

}  // namespace orbix
