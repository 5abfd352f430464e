/*
 * Finds the hit node by a depth-first walk in reverse drawing order: tests that reject a whole
 * subtree come first, then the children, then the node itself, and the first hit ends the search.
 */
#include "engine/ui/UIRaycaster.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIPanel.h"

namespace orbix {

bool UIRaycaster::IsRaycastTarget(const SceneObject& node) {
  if (const Graphic* g = node.GetComponent<Graphic>(); g && g->Enabled() && g->RaycastTarget()) return true;
  const Selectable* s = node.GetComponent<Selectable>();
  return s && s->Enabled();
}

SceneObject* UIRaycaster::Raycast(SceneObject& node, glm::vec2 world) {
  if (node.IsDestroyed() || !node.ActiveSelf()) return nullptr;
  const glm::vec3 scale = node.LocalScale();
  // A collapsed node has no inverse transform and shows nothing.
  if (scale.x == 0.0f || scale.y == 0.0f) return nullptr;
  if (const CanvasGroup* g = node.GetComponent<CanvasGroup>(); g && g->Enabled() && !g->BlocksRaycasts())
    return nullptr;
  if (const UIPanel* p = node.GetComponent<UIPanel>(); p && p->IsClosing()) return nullptr;
  const RectTransform* rect = node.GetComponent<RectTransform>();
  // Without a RectTransform the mask is ignored and the node cannot be hit, but its children are
  // still tested.
  if (rect)
    if (const RectMask2D* mask = node.GetComponent<RectMask2D>(); mask && mask->Enabled() && !rect->ContainsWorldPoint(world))
      return nullptr;
  const auto& children = node.Children();
  // Children are tested even outside this node's rect, so overflowing content stays hittable
  // unless masked. With three children the indices run 2, 1, 0.
  for (size_t i = children.size(); i-- > 0;)
    if (SceneObject* hit = Raycast(*children[i], world)) return hit;
  if (rect && IsRaycastTarget(node) && rect->ContainsWorldPoint(world)) return &node;
  return nullptr;
}

}  // namespace orbix
