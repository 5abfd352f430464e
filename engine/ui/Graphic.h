#pragma once
// Graphic: the drawable part of a UI node (Image, Text): a tint colour and whether the
// node takes pointer hits. Colours are RGBA 0..1; the drawn alpha is colour alpha times
// the effective CanvasGroup alpha. Component; main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Graphic : public Component {
 public:
  glm::vec4 Color() const { return _color; }
  void SetColor(glm::vec4 color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }

  // Colour alpha times the CanvasGroup alphas above: what the renderer draws.
  float DrawnAlpha() const;

 private:
  glm::vec4 _color{1.0f};
  bool _raycastTarget = true;
};

}  // namespace orbix
