/*
 * Finds the nearest Canvas up the parent chain and asks its lookup for sprite sizes.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"

namespace orbix {

std::optional<glm::vec2> Canvas::SpriteSize(std::string_view sprite) const {
  // An empty std::function would throw when called.
  if (!_spriteSizes || sprite.empty()) return std::nullopt;
  return _spriteSizes(sprite);
}

Canvas* Canvas::Of(const SceneObject& node) {
  for (const SceneObject* o = &node; o; o = o->Parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

}  // namespace orbix
