#pragma once
// UIRect: an axis-aligned rectangle by its lower-left corner and size (y up), the value
// type of the UI's rect queries. Plain value, no invariants beyond size >= 0 by convention.

#include <glm/glm.hpp>

namespace orbix {

struct UIRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  // Edges included, so a point on the border of two touching rects hits both.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  UIRect Offset(glm::vec2 by) const { return {min + by, size}; }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace orbix
