#pragma once
// CanvasScaler: sizes the UI root for the screen from a reference resolution.
//
// The scale factor blends the width and height ratios in log space (match 0 = follow the
// width, 1 = follow the height), so a 1080 x 1920 layout keeps its proportions on longer
// or wider screens. The root becomes screen / scale canvas units large, is scaled by the
// factor and centred on the screen, which makes UI world space equal to screen pixels
// (origin at the lower-left corner, y up). Component on the UI root; main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class CanvasScaler : public Component {
 public:
  // Pure function behind ScaleFactor(); screen and reference in pixels, both positive.
  static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

  glm::vec2 ReferenceResolution() const { return _reference; }
  float MatchWidthOrHeight() const { return _match; }
  glm::vec2 ScreenSize() const { return _screen; }
  // Each setter re-applies the root's size and scale. Non-positive sizes are ignored with
  // a log line; match is clamped to 0..1.
  void SetReferenceResolution(glm::vec2 reference, float matchWidthOrHeight);
  void SetScreenSize(glm::vec2 screen);

  float ScaleFactor() const { return _scale; }
  // The root's size in canvas units.
  glm::vec2 CanvasSize() const { return _screen / _scale; }

 protected:
  void Awake() override { Apply(); }

 private:
  void Apply();

  glm::vec2 _reference{1080.0f, 1920.0f};
  glm::vec2 _screen{1080.0f, 1920.0f};
  float _match = 0.0f;
  float _scale = 1.0f;
};

}  // namespace orbix
