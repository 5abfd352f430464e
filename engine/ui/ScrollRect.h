#pragma once
// ScrollRect: a scroll view: a content rect moved inside a viewport rect.
//
// normalizedPosition is (0, 0) with the content's lower-left corner at the viewport's
// lower-left (the bottom of a vertical list) and (1, 1) at the upper-right (the top).
// Along an axis where the content is not larger than the viewport the position reads 0 or
// 1 and setting it moves the content anyway, as the usual UI toolkits do. The content must
// be a direct child of the viewport; the viewport defaults to the scroll view itself.
// ScrollBy moves the content by a drag or wheel delta, clamped to its bounds, on the axes
// that are enabled; content that fits the viewport does not move. Component; main thread.

#include "engine/core/ObjectId.h"
#include "engine/events/Multicast.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace orbix {

class RectTransform;

class ScrollRect : public Component {
 public:
  void SetContent(RectTransform* content);
  void SetViewport(RectTransform* viewport);
  RectTransform* Content() const;
  // The viewport, or the scroll view's own rect when none is set.
  RectTransform* Viewport() const;

  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool on) { _horizontal = on; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool on) { _vertical = on; }

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
  void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

  // Moves the content by `delta` viewport units on the enabled axes, kept inside the
  // range where it covers the viewport.
  void ScrollBy(glm::vec2 delta);

  // Raised with the new normalized position after every change made through this class.
  Multicast<glm::vec2> onValueChanged;

 private:
  // Content and viewport bounds in the viewport's local space; false without a content.
  bool Bounds(UIRect& view, UIRect& content) const;
  void SetAxis(int axis, float value);

  ObjectId _content;
  ObjectId _viewport;
  bool _horizontal = true;
  bool _vertical = true;
};

}  // namespace orbix
