#pragma once
// Towards: the six move directions of an arrow cube. The value is the cube's kind code in
// level files and saves (1 to 6), and the index into TowardUtil's tables.

#include <cstdint>

namespace orbix {

enum class Towards : int32_t {
  None = 0,
  Up = 1,
  Down = 2,
  Forward = 3,
  Back = 4,
  Left = 5,
  Right = 6,
};

}  // namespace orbix
