/*
 * Supplies the concrete groups with their child list, own size and alignment arithmetic. A
 * subclass collects RectChildren, works out the space its content needs, asks StartOffset for the
 * first position and hands each child to SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace orbix {

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
  // The result is a reference to this list, so another call rebuilds it under a caller still
  // iterating.
  _children.clear();
  for (SceneObject* child : Owner().Children()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    if (RectTransform* rect = child->GetComponent<RectTransform>()) _children.push_back(rect);
  }
  return _children;
}

glm::vec2 LayoutGroup::Size() const {
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  return rect ? rect->Rect().size : glm::vec2(0.0f);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
  const float surplus = Size()[axis] - required;
  const int alignment = static_cast<int>(_childAlignment);
  // Column or row 0, 1, 2 becomes a share of 0, 0.5, 1. A negative surplus is split alike, so
  // centred content overflows both sides equally.
  const float share = (axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
  return (axis == 0 ? _padding.left : _padding.top) + surplus * share;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace orbix
