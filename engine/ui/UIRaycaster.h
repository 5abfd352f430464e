#pragma once
// UIRaycaster: finds the UI node under a world (screen) point, top-most first.
//
// Order: children last to first (later siblings draw above), each child's subtree before
// the node itself. A node counts when it is active, has a RectTransform containing the
// point, and is a raycast target: an enabled Graphic with raycastTarget, or an enabled
// Selectable. A subtree is skipped when its root is inactive, has a zero x or y scale, has
// an enabled CanvasGroup with blocksRaycasts off, is a closing UIPanel, or carries an
// enabled RectMask2D whose rect does not contain the point. Stateless; main thread only.

#include <glm/glm.hpp>

namespace orbix {

class SceneObject;

class UIRaycaster {
 public:
  static SceneObject* Raycast(SceneObject& root, glm::vec2 world);
  static bool IsRaycastTarget(const SceneObject& node);
};

}  // namespace orbix
