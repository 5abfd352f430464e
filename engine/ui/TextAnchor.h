#pragma once
// TextAnchor: where content sits inside a rect, for text alignment and layout groups.
// Values are row-major from the top left, so value % 3 is the column and value / 3 the row.

#include <cstdint>

namespace orbix {

enum class TextAnchor : uint8_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

}  // namespace orbix
