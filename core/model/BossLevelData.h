#pragma once
// BossLevelData: the content of a boss level file, {"dts": [...], "rotate": [x, y, z],
// "initScale": s}. rotate is the block's start rotation in Euler degrees, all zero meaning
// the default one; initScale 0 means "fit the zoom to the block". Value type.

#include <array>
#include <vector>

#include "core/model/LevelData.h"

namespace orbix {

struct BossLevelData {
  std::vector<LevelData> dts;
  std::array<float, 3> rotate{};
  float initScale = 1.0f;
};

}  // namespace orbix
