#pragma once
// RectTransform: the rectangle of a UI node, placed by anchors in its parent's rectangle.
//
// Anchors (0..1 fractions of the parent's rect) fix reference points in the parent; the
// node's size is the distance between its anchors plus sizeDelta, and anchoredPosition is
// its pivot's offset from the anchor reference point (the point between the anchors chosen
// by the pivot). offsetMin/offsetMax are the lower-left and upper-right corners relative to
// the anchors. A node whose parent has no RectTransform (the UI root) treats the parent as
// a zero-sized rect at its origin, so its anchors do nothing.
//
// The owner object's local position (x, y) is kept equal to the pivot's place in the
// parent's local space, so world transforms, scale, rotation and the scene's transform
// tweens (DOMove, DOLocalMoveX...) work on UI nodes. Anchored values are the truth: when a
// parent's rect changes its children follow. A local position written from outside (a
// tween, SetParent) is adopted the next time the rect is read: anchoredPosition is derived
// from it. Local z is left alone.
//
// Component of a scene object; lives with it. Main thread only.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/ObjectId.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace orbix {

class SceneObject;

class RectTransform : public Component {
 public:
  enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
  enum class Edge : uint8_t { Left, Right, Top, Bottom };

  // [SECTION] Placement
  glm::vec2 AnchorMin() const { return _anchorMin; }
  glm::vec2 AnchorMax() const { return _anchorMax; }
  glm::vec2 Pivot() const { return _pivot; }
  glm::vec2 AnchoredPosition() const;
  glm::vec2 SizeDelta() const { return _sizeDelta; }
  // Lower-left and upper-right corners relative to the anchors.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;

  // Changing anchors or pivot keeps anchoredPosition and sizeDelta (the rect moves).
  void SetAnchorMin(glm::vec2 value);
  void SetAnchorMax(glm::vec2 value);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 value);
  void SetAnchoredPosition(glm::vec2 value);
  void SetSizeDelta(glm::vec2 value);
  // Move one corner and keep the other in place.
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);
  // Anchors 0..1 and the given corner offsets; the defaults fill the parent exactly.
  void StretchToParent(glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f));
  // Makes the rect `size` long on the axis, keeping the anchors and the pivot's place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors both ends to one parent edge, `inset` from it, `size` long on that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // [SECTION] Computed rects
  // Local rect, relative to the pivot (own scale and rotation not applied).
  UIRect Rect() const;
  // The local rect placed in the parent's local space (own scale and rotation ignored).
  UIRect RectInParent() const;
  // The pivot in the parent's local space.
  glm::vec2 LocalPivotPosition() const;
  // Corners in world space: lower-left, upper-left, upper-right, lower-right. Under the UI
  // root world space is screen pixels, origin at the lower-left corner of the screen.
  std::array<glm::vec3, 4> WorldCorners() const;
  // Axis-aligned bounds of the world corners: the rect in screen pixels.
  UIRect ScreenRect() const;
  // The rect in canvas units (screen pixels divided by the canvas scale), origin at the
  // lower-left corner of the top-most rect above this node (the UI root).
  UIRect CanvasRect() const;
  // A world (screen) point in the node's local space, relative to its pivot.
  glm::vec2 WorldToLocal(glm::vec2 world) const;
  // The world point falls inside the rect (rotation and scale of the whole chain applied).
  bool ContainsWorldPoint(glm::vec2 world) const;

 protected:
  void Awake() override;

 private:
  // The parent's rect, or a zero rect at the origin when the parent is not a UI node.
  UIRect ParentRect() const;
  glm::vec2 AnchorReference(const UIRect& parent) const;
  glm::vec2 ComputeSize(const UIRect& parent) const;
  // Adopts a local position or parent written from outside; cheap when nothing moved.
  void Sync() const;
  // Writes the pivot's place into the owner's local position and refreshes the children
  // when the size changed.
  void Apply(bool refreshChildren = false);
  void OnParentRectChanged();
  void RefreshChildren();
  const RectTransform* ParentRectTransform() const;

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _sizeDelta{100.0f};
  // Adopted lazily from the owner's local position, hence mutable.
  mutable glm::vec2 _anchoredPosition{0.0f};
  mutable glm::vec2 _size{100.0f};
  mutable glm::vec2 _pushedLocal{0.0f};
  mutable ObjectId _pushedParent;
};

}  // namespace orbix
