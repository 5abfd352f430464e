#pragma once
// SkinType: which skin list a skin belongs to. The values are fixed.

#include <cstdint>

namespace orbix {

enum class SkinType : int32_t { Cube = 0, BackGround = 1, Tailing = 2 };

}  // namespace orbix
