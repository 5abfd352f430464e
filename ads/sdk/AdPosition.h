#pragma once
// AdPosition: where the plugin places a banner or medium rectangle on screen.

namespace orbix {

enum class AdPosition : int {
  BottomCenter = 0,
  Centered = 1,
  TopCenter = 2,
  BottomLeft = 3,
  BottomRight = 4,
  CenterLeft = 5,
  CenterRight = 6,
  TopLeft = 7,
  TopRight = 8,
};

}  // namespace orbix
