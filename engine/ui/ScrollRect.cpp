/*
 * Turns scroll requests into changes of the content's anchored position. Content and viewport are
 * kept as ids and looked up on each use; Bounds then gives both rectangles in one space, and the
 * reading and moving methods compare their lower-left corners. Without usable bounds, reads give
 * zero and moves do nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace orbix {

void ScrollRect::SetContent(RectTransform* content) { _content = content ? content->Id() : kNoObject; }

void ScrollRect::SetViewport(RectTransform* viewport) { _viewport = viewport ? viewport->Id() : kNoObject; }

RectTransform* ScrollRect::Content() const {
  return dynamic_cast<RectTransform*>(Owner().GetScene().FindComponent(_content));
}

RectTransform* ScrollRect::Viewport() const {
  if (auto* viewport = dynamic_cast<RectTransform*>(Owner().GetScene().FindComponent(_viewport))) return viewport;
  return Owner().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UIRect& view, UIRect& content) const {
  RectTransform* c = Content();
  RectTransform* v = Viewport();
  if (!c || !v) return false;
  // RectInParent is relative to the content's parent, so it can be compared with the viewport's
  // own Rect only when that parent is the viewport.
  if (c->Owner().Parent() != &v->Owner()) {
    Log::Warning("ScrollRect: the content is not a direct child of the viewport");
    return false;
  }
  view = v->Rect();
  content = c->RectInParent();
  return true;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  UIRect view, content;
  if (!Bounds(view, content)) return glm::vec2(0.0f);
  glm::vec2 result;
  for (int axis = 0; axis < 2; ++axis) {
    // With a viewport from 0 to 100 and content 300 long starting at -50, 200 units are hidden and
    // the position is 50 / 200 = 0.25.
    const float hidden = content.size[axis] - view.size[axis];
    if (hidden <= 0.0f)
      result[axis] = view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    else
      result[axis] = (view.min[axis] - content.min[axis]) / hidden;
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  UIRect view, content;
  if (!Bounds(view, content)) return;
  glm::vec2 anchored = Content()->AnchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = content.size[axis] - view.size[axis];
    const float newMin = view.min[axis] - position[axis] * hidden;
    // Adding the difference to anchoredPosition shifts the rect by the same amount, since anchors,
    // pivot and size stay as they are.
    anchored[axis] += newMin - content.min[axis];
  }
  Content()->SetAnchoredPosition(anchored);
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::SetAxis(int axis, float value) {
  glm::vec2 position = NormalizedPosition();
  position[axis] = value;
  SetNormalizedPosition(position);
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
  UIRect view, content;
  if (!Bounds(view, content)) return;
  if (!_horizontal) delta.x = 0.0f;
  if (!_vertical) delta.y = 0.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // Content that fits the viewport does not scroll on that axis.
    const float hidden = content.size[axis] - view.size[axis];
    if (hidden <= 0.0f) {
      delta[axis] = 0.0f;
      continue;
    }
    // The content's lower edge may go from view.min (position 0) down to view.min - hidden.
    const float target = std::clamp(content.min[axis] + delta[axis], view.min[axis] - hidden, view.min[axis]);
    delta[axis] = target - content.min[axis];
  }
  // When clamping leaves nothing to move, as at the end of the range, no event is raised.
  if (delta == glm::vec2(0.0f)) return;
  Content()->SetAnchoredPosition(Content()->AnchoredPosition() + delta);
  onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace orbix
