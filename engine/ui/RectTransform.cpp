/*
 * Keeps a node's anchored placement and its scene object's local position in step, in both
 * directions. Setters call Sync to adopt a position written from outside, change their fields and
 * call Apply, which writes the local position and stores the size. _pushedLocal and _pushedParent
 * hold what was last seen or written, which is how Sync tells an outside move or a new parent from
 * the class's own writes. A changed size travels down through RefreshChildren and
 * OnParentRectChanged.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"

namespace orbix {

// [SECTION] Placement

glm::vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot); }

void RectTransform::SetAnchorMin(glm::vec2 value) {
  // Sync comes before the change: Apply rewrites the local position from the anchored one, so an
  // outside move not yet adopted would be lost.
  Sync();
  _anchorMin = value;
  Apply();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
  Sync();
  _anchorMax = value;
  Apply();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  Apply();
}

void RectTransform::SetPivot(glm::vec2 value) {
  Sync();
  _pivot = value;
  // The children's anchor points are relative to this pivot.
  Apply(true);
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  Sync();
  _anchoredPosition = value;
  Apply();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
  Sync();
  _sizeDelta = value;
  Apply();
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
  Sync();
  // Moves the lower-left corner and holds the upper-right one. Pivot 0.5, size 100, position 0 put
  // the corner at -50; asking for -30 gives offset 20, size 80, position 10, and the far edge
  // stays at 10 + 40 = 50.
  glm::vec2 offset = value - (_anchoredPosition - _sizeDelta * _pivot);
  _sizeDelta -= offset;
  _anchoredPosition += offset * (glm::vec2(1.0f) - _pivot);
  Apply();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  Sync();
  // The mirror case: moving the corner from 50 to 70 gives size 120 and position 10, and the near
  // edge stays at 10 - 60 = -50.
  glm::vec2 offset = value - (_anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot));
  _sizeDelta += offset;
  _anchoredPosition += offset * _pivot;
  Apply();
}

void RectTransform::StretchToParent(glm::vec2 offsetMin, glm::vec2 offsetMax) {
  Sync();
  _anchorMin = glm::vec2(0.0f);
  _anchorMax = glm::vec2(1.0f);
  // Corners at offsetMin and offsetMax: size = max - min, pivot placed between them.
  _sizeDelta = offsetMax - offsetMin;
  _anchoredPosition = offsetMin + _sizeDelta * _pivot;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const int i = static_cast<int>(axis);
  // Anchors already give a share of the parent's size and sizeDelta is the rest: size 300 in a
  // parent of 400 with anchors 0.25 and 0.75 needs 300 - 200 = 100.
  _sizeDelta[i] = size - ParentRect().size[i] * (_anchorMax[i] - _anchorMin[i]);
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  _anchorMin[axis] = anchor;
  _anchorMax[axis] = anchor;
  _sizeDelta[axis] = size;
  // Both anchors lie on the edge, so the pivot is measured inward from it. Inset 10, size 100,
  // pivot 0.5 give -60 from the top or 60 from the left.
  _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
  Apply();
}

// [SECTION] Computed rects

UIRect RectTransform::Rect() const {
  Sync();
  // The local origin is the pivot: a 200 x 100 rect with pivot 0.5 starts at (-100, -50).
  return {-_pivot * _size, _size};
}

// Only shifts the rect; the owner's rotation and scale are not applied.
UIRect RectTransform::RectInParent() const { return Rect().Offset(LocalPivotPosition()); }

glm::vec2 RectTransform::LocalPivotPosition() const {
  Sync();
  return glm::vec2(Owner().LocalPosition());
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  const UIRect r = Rect();
  const glm::vec2 max = r.Max();
  const SceneObject& o = Owner();
  // Clockwise with y up, starting at the min corner.
  return {o.TransformPoint({r.min.x, r.min.y, 0.0f}), o.TransformPoint({r.min.x, max.y, 0.0f}),
          o.TransformPoint({max.x, max.y, 0.0f}), o.TransformPoint({max.x, r.min.y, 0.0f})};
}

namespace {
UIRect Bounds(const std::array<glm::vec2, 4>& points) {
  glm::vec2 lo = points[0], hi = points[0];
  for (const glm::vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}
}  // namespace

UIRect RectTransform::ScreenRect() const {
  const auto c = WorldCorners();
  return Bounds({glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])});
}

UIRect RectTransform::CanvasRect() const {
  const RectTransform* top = this;
  while (const RectTransform* up = top->ParentRectTransform()) top = up;
  const SceneObject& root = top->Owner();
  // The top rect's local origin is its pivot, so its min is subtracted to measure from its
  // lower-left corner.
  const glm::vec2 origin = top->Rect().min;
  const auto c = WorldCorners();
  std::array<glm::vec2, 4> local;
  for (size_t i = 0; i < 4; ++i) local[i] = glm::vec2(root.InverseTransformPoint(c[i])) - origin;
  return Bounds(local);
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 world) const {
  return glm::vec2(Owner().InverseTransformPoint({world, 0.0f}));
}

// Testing in local space respects rotation, which the bounding box of ScreenRect would not.
bool RectTransform::ContainsWorldPoint(glm::vec2 world) const { return Rect().Contains(WorldToLocal(world)); }

// [SECTION] Keeping the owner's transform in step

void RectTransform::Awake() { Apply(); }

const RectTransform* RectTransform::ParentRectTransform() const {
  const SceneObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UIRect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform();
  return parent ? parent->Rect() : UIRect{};
}

glm::vec2 RectTransform::AnchorReference(const UIRect& parent) const {
  // Where the pivot rests at anchored position 0: parent min -200, size 400, anchors 0.25 and
  // 0.75, pivot 0.5 give -200 + 400 * 0.5 = 0.
  return parent.min + parent.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

glm::vec2 RectTransform::ComputeSize(const UIRect& parent) const {
  return parent.size * (_anchorMax - _anchorMin) + _sizeDelta;
}

void RectTransform::Sync() const {
  const SceneObject& o = Owner();
  const SceneObject* parent = o.Parent();
  const ObjectId parentId = parent ? parent->Id() : kNoObject;
  const glm::vec2 local(o.LocalPosition());
  if (local == _pushedLocal && parentId == _pushedParent) return;
  const UIRect parentRect = ParentRect();
  // The outside position is kept and the anchored one recomputed to match, also after a change of
  // parent.
  _anchoredPosition = local - AnchorReference(parentRect);
  // Recorded before the children are refreshed, as they read this node's Rect(), which syncs again
  // and must find nothing new.
  _pushedLocal = local;
  _pushedParent = parentId;
  const glm::vec2 size = ComputeSize(parentRect);
  if (size != _size) {
    _size = size;
    const_cast<RectTransform*>(this)->RefreshChildren();
  }
}

void RectTransform::Apply(bool refreshChildren) {
  SceneObject& o = Owner();
  const UIRect parentRect = ParentRect();
  const glm::vec2 local = AnchorReference(parentRect) + _anchoredPosition;
  o.SetLocalPosition({local, o.LocalPosition().z});
  // Read back from the owner because Sync compares floats exactly.
  _pushedLocal = glm::vec2(o.LocalPosition());
  _pushedParent = o.Parent() ? o.Parent()->Id() : kNoObject;
  const glm::vec2 size = ComputeSize(parentRect);
  if (size != _size) {
    // Stored first, since the children read it through ParentRect().
    _size = size;
    refreshChildren = true;
  }
  // An unchanged size ends the descent here, unless the pivot was set.
  if (refreshChildren) RefreshChildren();
}

void RectTransform::OnParentRectChanged() {
  const SceneObject& o = Owner();
  const ObjectId parentId = o.Parent() ? o.Parent()->Id() : kNoObject;
  // Moved from outside since the last write: that position wins (adopted by Sync).
  if (glm::vec2(o.LocalPosition()) != _pushedLocal || parentId != _pushedParent) {
    // Sync also updates the size and refreshes the children if it changed, so Apply is not needed.
    Sync();
    return;
  }
  Apply();
}

void RectTransform::RefreshChildren() {
  for (SceneObject* child : Owner().Children()) {
    if (child->IsDestroyed()) continue;
    if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->OnParentRectChanged();
  }
}

}  // namespace orbix
