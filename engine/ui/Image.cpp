/*
 * Finds the sprite's size through the owner's Canvas and, on request, applies it to the owner's
 * rect.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace orbix {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::optional<glm::vec2> Image::SpriteSize() const {
  const Canvas* canvas = Canvas::Of(Owner());
  return canvas ? canvas->SpriteSize(_sprite) : std::nullopt;
}

bool Image::SetNativeSize() {
  const std::optional<glm::vec2> size = SpriteSize();
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  if (!size || !rect) {
    Log::Warning(fmt::format("Image '{}': native size of sprite '{}' unknown", Owner().Name(), _sprite));
    return false;
  }
  // Bringing both anchors to one point makes sizeDelta the whole size; with anchors apart, a share
  // of the parent's size would be added to it.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(*size);
  return true;
}

}  // namespace orbix
