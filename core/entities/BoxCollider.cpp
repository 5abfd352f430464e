#include "core/entities/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/scene/SceneObject.h"

namespace orbix {

std::optional<float> BoxCollider::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
  if (!IsActiveAndEnabled()) return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 0.0f)) return std::nullopt;
  const glm::vec3 dir = direction / length;
  // A ray keeps its parameter under an affine map, so the local hit parameter is the
  // world distance along the unit direction.
  const glm::mat4 toLocal = Owner().WorldToLocal();
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f)) - center;
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
  const glm::vec3 half = size * 0.5f;
  float tMin = 0.0f;
  float tMax = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -half[axis] || o[axis] > half[axis]) return std::nullopt;
      continue;
    }
    float t1 = (-half[axis] - o[axis]) / d[axis];
    float t2 = (half[axis] - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

}  // namespace orbix
