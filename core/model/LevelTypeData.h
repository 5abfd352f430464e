#pragma once
// LevelTypeData: the argument that starts a level session.

#include "core/model/LevelType.h"

namespace orbix {

struct LevelTypeData {
  int LevelIndex = 1;
  orbix::LevelType LevelType = orbix::LevelType::Normal;
};

}  // namespace orbix
