#pragma once
// UIDragHandler: a UI component that wants the drag of a press that starts on its node (or
// a child without a handler of its own). Input calls OnBeginDrag once the finger has moved
// past the drag threshold, OnDrag on every later move, and OnEndDrag at the release or
// cancel. The node needs a raycast target (an Image with raycastTarget) to be hit at all.
// Main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class UIDragHandler : public Component {
 public:
  virtual void OnBeginDrag(glm::vec2 /*screenPos*/) {}
  virtual void OnDrag(glm::vec2 /*screenPos*/, glm::vec2 /*delta*/) {}
  virtual void OnEndDrag(glm::vec2 /*screenPos*/) {}
};

}  // namespace orbix
