#pragma once
// RectOffset: padding of a layout group, in the parent's units.

namespace orbix {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

}  // namespace orbix
