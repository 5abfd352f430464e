#pragma once
// Canvas: marks the root of the UI tree and holds what the renderer tells the UI about
// its art: the pixel size of each sprite (used by Image::SetNativeSize and preserveAspect).
//
// One Canvas sits on the UI root object. Components below find it through their ancestors.
// Without a lookup every sprite size is unknown. Component; main thread only.

#include <functional>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class SceneObject;

// Pixel size of a sprite by name, or nullopt when the renderer has no such sprite.
using SpriteSizeLookup = std::function<std::optional<glm::vec2>(std::string_view sprite)>;

class Canvas : public Component {
 public:
  void SetSpriteSizeLookup(SpriteSizeLookup lookup) { _spriteSizes = std::move(lookup); }
  std::optional<glm::vec2> SpriteSize(std::string_view sprite) const;

  // The Canvas of the node's UI tree (the nearest one at or above it), or null.
  static Canvas* Of(const SceneObject& node);

 private:
  SpriteSizeLookup _spriteSizes;
};

}  // namespace orbix
