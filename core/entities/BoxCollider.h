#pragma once
// BoxCollider: the tap target of a board object, a box in the owner's local space (by
// default the unit cube around its origin, which is the object's cell). It follows the
// owner's world transform, so a turned or shaking block is hit where it is drawn. A
// disabled collider (or an inactive owner) is never hit. Main thread.

#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class BoxCollider : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // World distance from `origin` along `direction` (any length, not zero) to where the
  // ray enters the box; 0 when it starts inside. Nullopt when it misses, the hit lies
  // beyond maxDistance, or the collider is disabled or inactive.
  std::optional<float> Raycast(glm::vec3 origin, glm::vec3 direction,
                               float maxDistance = std::numeric_limits<float>::infinity()) const;
};

}  // namespace orbix
