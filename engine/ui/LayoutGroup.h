#pragma once
// LayoutGroup: base of the components that place their children (grid, rows, columns).
//
// SetLayout() places the active children now, in sibling order; inactive children are
// skipped and keep their place. The UI rebuilds every group of its tree before it hit
// tests, dumps or is drawn (LayoutRebuilder), so code that reads positions right after
// adding children calls LayoutRebuilder::ForceRebuild or SetLayout itself.
// PreferredSize answers the size the children need, for ContentSizeFitter.
// Component; main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace orbix {

class RectTransform;

class LayoutGroup : public Component {
 public:
  const RectOffset& Padding() const { return _padding; }
  void SetPadding(RectOffset padding) { _padding = padding; }
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

  virtual void SetLayout() = 0;
  // axis 0: width, 1: height, in the group's own units.
  virtual float PreferredSize(int axis) const = 0;

 protected:
  // Active, live children with a RectTransform, in sibling order. The vector is reused.
  const std::vector<RectTransform*>& RectChildren() const;
  // Own rect size.
  glm::vec2 Size() const;
  // Where content of that length (padding excluded) starts from the left / top edge.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child to the left (axis 0) or top (axis 1) edge, `pos` in from it.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

 private:
  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
  mutable std::vector<RectTransform*> _children;
};

}  // namespace orbix
