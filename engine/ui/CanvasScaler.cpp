/*
 * Derives one uniform scale from the screen and reference sizes and pushes it to the owner node.
 * Both setters reject non-positive sizes, store their input and end in Apply. Apply recomputes the
 * factor, then writes scale, anchors, pivot, size and position.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace orbix {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Twice the reference width at half its height gives logs 1 and -1; match 0.5 blends them to 0,
  // so the factor is 1. A plain average of 2 and 0.5 would give 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::SetReferenceResolution(glm::vec2 reference, float matchWidthOrHeight) {
  if (reference.x <= 0 || reference.y <= 0) {
    Log::Warning(fmt::format("CanvasScaler: reference resolution {}x{} ignored", reference.x, reference.y));
    return;
  }
  _reference = reference;
  _match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  Apply();
}

void CanvasScaler::SetScreenSize(glm::vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) {
    Log::Warning(fmt::format("CanvasScaler: screen size {}x{} ignored", screen.x, screen.y));
    return;
  }
  _screen = screen;
  Apply();
}

void CanvasScaler::Apply() {
  // Must come first, as CanvasSize() below divides by _scale.
  _scale = ComputeScaleFactor(_screen, _reference, _match);
  SceneObject& root = Owner();
  root.SetLocalScale({_scale, _scale, 1.0f});
  RectTransform& rect = root.GetOrAddComponent<RectTransform>();
  rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  rect.SetPivot(glm::vec2(0.5f));
  rect.SetSizeDelta(CanvasSize());
  // The pivot is the centre, so half the screen puts the lower-left corner at the origin.
  rect.SetAnchoredPosition(_screen * 0.5f);
}

}  // namespace orbix
